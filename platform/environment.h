// Changing the process environment the same way on POSIX (setenv/unsetenv) and Windows
// (_putenv_s); the program only reads its environment, the tests set it. Tests: tests/dos/.
#pragma once

namespace varn {

// Sets the environment variable `name` to `value`, or removes it when `value` is null. On
// Windows an empty value removes the variable too (the system keeps no empty variables).
void set_environment(const char* name, const char* value);

}  // namespace varn
