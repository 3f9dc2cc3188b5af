// read_available: read(2) on POSIX, _read on Windows. Tests: tests/exec/input_stream_test.cpp,
// tests/driver/live_run_test.cpp.
#include "platform/available_read.h"

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace varn {

long read_available(std::FILE* stream, void* buffer, std::size_t size) {
  if (size > INT_MAX) size = INT_MAX;
  for (;;) {
#ifdef _WIN32
    long got = _read(_fileno(stream), buffer, static_cast<unsigned>(size));
#else
    long got = static_cast<long>(read(fileno(stream), buffer, size));
#endif
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace varn
