// The Windows side of the file-replacement services (platform/file_replacement.h): _stat, a new
// file made with CreateFileA (CREATE_NEW, shared for deletion), _commit, MoveFileExA over the old
// file, and SIGINT/SIGTERM/SIGBREAK handlers that remove a half-written file. Windows has no
// symbolic links to follow here, no owners to copy and no way to hold signals back.
// Tests: tests/e2e/cases_options.py.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_replacement.h"
#include "platform/file_replacement_native.h"

namespace varn {
namespace {

bool handlers_installed = false;

const int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGBREAK};

extern "C" void remove_and_die(int sig) {
  if (const char* path = file_to_remove_on_signal()) DeleteFileA(path);
  signal(sig, SIG_DFL);
  raise(sig);
}

void install_handlers() {
  for (int sig : CLEANUP_SIGNALS) {
    // A signal the caller set to be ignored stays ignored.
    if (signal(sig, remove_and_die) == SIG_IGN) signal(sig, SIG_IGN);
  }
  handlers_installed = true;
}

// The directory part of `path` with its final separator ('/', '\\' or a drive's ':'), or "".
std::string directory_of(const char* path) {
  const char* end = nullptr;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\' || *p == ':') end = p + 1;
  }
  return end == nullptr ? std::string() : std::string(path, end);
}

// The C library's error number for a system error code of the file services.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    default:
      return EIO;
  }
}

}  // namespace

FileKind file_kind(const char* path) {
  struct _stat64 info;
  if (_stat64(path, &info) != 0) return FILE_MISSING;
  return (info.st_mode & _S_IFMT) == _S_IFREG ? FILE_REGULAR : FILE_OTHER;
}

bool resolve_link(const char*, std::string&) {
  return false;
}

std::FILE* create_file_beside(const char* path, std::string& name) {
  if (!handlers_installed) install_handlers();
  std::string directory = directory_of(path);
  // A name of its own: the process id and a counter, tried until one does not exist yet. The file
  // is shared for deletion, so that a run ending before the commit can remove it while it is
  // still open (Windows refuses to remove an open file otherwise).
  static unsigned serial = 0;
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char leaf[40];
    std::snprintf(leaf, sizeof leaf, "varn%05x%03x.tmp",
                  static_cast<unsigned>(_getpid()) & 0xfffffu, serial++ & 0xfffu);
    name = directory + leaf;
    keep_on_signal();
    handle = CreateFileA(name.c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errno_of(GetLastError());
    return nullptr;
  }
  remove_on_signal(name);
  // Text or binary as every other file (platform/stream_modes.h).
  int mode = (_fmode & _O_BINARY) != 0 ? _O_BINARY : _O_TEXT;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | mode);
  std::FILE* stream = fd < 0 ? nullptr : _fdopen(fd, "w");
  if (stream == nullptr) {
    int error = errno;
    keep_on_signal();
    if (fd >= 0) {
      _close(fd);
    } else {
      CloseHandle(handle);
    }
    DeleteFileA(name.c_str());
    errno = error;
  }
  return stream;
}

void hold_signals(bool) {}

void copy_file_attributes(std::FILE*, std::FILE*) {
  // A Windows file has no owner or permission bits of the POSIX kind; its one such bit,
  // read-only, would keep the new file from replacing the old one. Nothing is copied.
}

bool sync_file(std::FILE* stream) {
  if (std::fflush(stream) != 0) return false;
  return _commit(_fileno(stream)) == 0;
}

bool replace_file(const char* from, const char* to) {
  // rename refuses an existing target on Windows; MoveFileExA replaces it in one step.
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  errno = errno_of(GetLastError());
  return false;
}

void remove_file(const char* path) {
  DeleteFileA(path);
}

}  // namespace varn
#endif
