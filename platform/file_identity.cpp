// regular_file_identity over stat, or over GetFileInformationByHandle on Windows.
// Tests: tests/e2e/cases_files_kept.py.
#include "platform/file_identity.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace varn {

#ifdef _WIN32
bool regular_file_identity(const char* name, FileIdentity& out) {
  // Opened for no access at all: only the attributes are read, and no sharing mode is refused.
  HANDLE handle = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool known = GetFileInformationByHandle(handle, &info) != 0 &&
               GetFileType(handle) == FILE_TYPE_DISK &&
               (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(handle);
  if (!known) return false;
  out.volume = info.dwVolumeSerialNumber;
  out.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}
#else
bool regular_file_identity(const char* name, FileIdentity& out) {
  struct stat info;
  if (stat(name, &info) != 0 || !S_ISREG(info.st_mode) || info.st_ino == 0) return false;
  out.volume = static_cast<std::uint64_t>(info.st_dev);
  out.file = static_cast<std::uint64_t>(info.st_ino);
  return true;
}
#endif

}  // namespace varn
