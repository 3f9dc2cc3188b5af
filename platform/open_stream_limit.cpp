// allow_many_open_streams: _setmaxstdio on Windows, nothing on POSIX.
// Tests: tests/e2e/cases_large_inputs.py.
#include "platform/open_stream_limit.h"

#ifdef _WIN32
#include <stdio.h>
#endif

namespace varn {

void allow_many_open_streams() {
#ifdef _WIN32
  // 8192 is the largest the universal runtime takes, 2048 that of the older msvcrt.
  if (_setmaxstdio(8192) == -1) _setmaxstdio(2048);
#endif
}

}  // namespace varn
