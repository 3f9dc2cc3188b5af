// reserve_standard_descriptors on Windows: the null device (NUL) on any standard descriptor that
// has no system handle behind it; a terminal is a console.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/standard_descriptors.h"

namespace varn {

namespace {

// The descriptors reserve_standard_descriptors occupied.
bool reserved[3];

bool has_handle(int fd) {
  intptr_t handle = _get_osfhandle(fd);
  return handle != -1 && handle != -2;  // -2: a standard stream the process was started without
}

}  // namespace

void reserve_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (has_handle(fd)) continue;
    // As on POSIX, the direction that can never succeed keeps every use failing.
    int flags = fd == 0 ? _O_WRONLY : _O_RDONLY;
    int opened = _open("NUL", flags);
    reserved[fd] = opened != -1;
    if (opened != -1 && opened != fd) {
      _dup2(opened, fd);
      _close(opened);
    }
  }
}

bool standard_descriptor_reserved(int fd) {
  return fd >= 0 && fd <= 2 && reserved[fd];
}

bool descriptor_is_terminal(int fd) {
  // A console answers GetConsoleMode; the null device, also a character device, does not.
  DWORD mode;
  intptr_t handle = _get_osfhandle(fd);
  return handle != -1 && handle != -2 &&
         GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}

void write_standard_error_raw(const char* bytes, std::size_t len) {
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  while (len > 0 && handle != INVALID_HANDLE_VALUE && handle != nullptr) {
    DWORD chunk = len > 0x10000 ? 0x10000 : static_cast<DWORD>(len);
    DWORD written = 0;
    if (!WriteFile(handle, bytes, chunk, &written, nullptr) || written == 0) return;
    bytes += written;
    len -= written;
  }
}

}  // namespace varn
#endif
