// Stream and name checks: fstat on POSIX, GetConsoleMode/GetFileType/GetFileAttributesA on
// Windows. Tests: tests/platform/stream_checks_test.cpp, tests/e2e/.
#include "platform/stream_checks.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace varn {

// Asks the system about the descriptor or name on each call and keeps no state, so nothing is read
// from the stream. A query that fails gives false, so false can also mean the system could not
// tell. On Windows the stream checks share handle_of; on POSIX they test the file type in st_mode.
bool stream_is_directory(std::FILE* stream) {
  struct stat info;
  return fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode);
}

#ifdef _WIN32
namespace {

HANDLE handle_of(std::FILE* stream) {
  int fd = _fileno(stream);
  // A failed _get_osfhandle returns -1, the same value as INVALID_HANDLE_VALUE, so callers test
  // for one failure value.
  return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

bool stream_is_interactive(std::FILE* stream) {
  DWORD mode;
  HANDLE handle = handle_of(stream);
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool stream_is_character_device(std::FILE* stream) {
  HANDLE handle = handle_of(stream);
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR;
}

bool stream_is_file_or_pipe(std::FILE* stream) {
  HANDLE handle = handle_of(stream);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD type = GetFileType(handle);
  // FILE_TYPE_UNKNOWN, which GetFileType also returns on failure, gives false here.
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

bool open_failed_on_directory(const char* name) {
  DWORD attributes = GetFileAttributesA(name);
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing name would pass
  // as a directory.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
#else
bool stream_is_interactive(std::FILE* stream) {
  return stream_is_character_device(stream);
}

bool stream_is_character_device(std::FILE* stream) {
  struct stat info;
  return fstat(fileno(stream), &info) == 0 && S_ISCHR(info.st_mode);
}

bool stream_is_file_or_pipe(std::FILE* stream) {
  struct stat info;
  if (fstat(fileno(stream), &info) != 0) return false;
  return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

bool open_failed_on_directory(const char*) {
  return false;
}
#endif

}  // namespace varn
