// The Windows side of the descriptor services behind reserve_standard_descriptors (the null
// device is NUL; a descriptor without a system handle counts as closed) and of the queries on the
// standard descriptors: a terminal is a console.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/standard_descriptors.h"
#include "platform/standard_descriptors_native.h"

namespace varn {

bool native_descriptor_closed(int fd) {
  intptr_t handle = _get_osfhandle(fd);
  return handle == -1 || handle == -2;  // -2: a standard stream the process was started without
}

int native_open_null_device(bool write_only) {
  return _open("NUL", write_only ? _O_WRONLY : _O_RDONLY);
}

void native_move_descriptor(int from, int to) {
  _dup2(from, to);
  _close(from);
}

bool descriptor_is_terminal(int fd) {
  // A console answers GetConsoleMode; the null device, also a character device, does not.
  DWORD mode;
  return !native_descriptor_closed(fd) &&
         GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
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
