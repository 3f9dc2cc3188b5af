// The record of the file a signal removes, shared by the POSIX side (file_replacement.cpp, which
// defines it) and the Windows side (file_replacement_windows.cpp) of platform/file_replacement.h.
// Tests: tests/e2e/cases_options.py and tests/driver/live_run_test.cpp.
#pragma once

#include <string>

namespace varn {

// From now on a signal removes the file `name` (a path of 4096 bytes or more is not recorded, and
// nothing is then removed). Called with the cleanup signals held where the system can hold them.
void remove_on_signal(const std::string& name);

// The file a signal removes, or null when there is none. Safe to call from a signal handler.
const char* file_to_remove_on_signal();

}  // namespace varn
