// Binary mode for every stream: _fmode and _setmode on Windows, nothing on POSIX.
// Tests: tests/e2e/cases_windows.py.
#include "platform/stream_modes.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#endif

namespace varn {

#ifdef _WIN32
void use_binary_streams() {
  _fmode = _O_BINARY;
  set_stream_binary(stdin);
  set_stream_binary(stdout);
  set_stream_binary(stderr);
}

void set_stream_binary(std::FILE* stream) {
  // A stream without a descriptor (a closed standard stream) has no mode to change.
  int fd = _fileno(stream);
  if (fd >= 0) _setmode(fd, _O_BINARY);
}
#else
void use_binary_streams() {}

void set_stream_binary(std::FILE*) {}
#endif

}  // namespace varn
