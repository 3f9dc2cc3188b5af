// The system's own descriptor services behind reserve_standard_descriptors, one definition per
// system: POSIX in standard_descriptors.cpp, Windows in standard_descriptors_windows.cpp.
// Tests: tests/e2e/cases_faults.py.
#pragma once

namespace varn {

// Whether standard descriptor `fd` is closed (on Windows: has no system handle behind it).
bool native_descriptor_closed(int fd);
// Opens the null device write-only when `write_only`, else read-only; the new descriptor or -1.
int native_open_null_device(bool write_only);
// Makes `to` a copy of descriptor `from`, then closes `from`.
void native_move_descriptor(int from, int to);

}  // namespace varn
