// set_environment over setenv/unsetenv, or _putenv_s on Windows. Tests: tests/dos/.
#include "platform/environment.h"

#include <stdlib.h>

namespace varn {

void set_environment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
#endif
}

}  // namespace varn
