// Keeps the three standard descriptors taken for the whole run, and tells what they are. Tests:
// tests/e2e/cases_faults.py, tests/e2e/cases_perf.py.
#pragma once

#include <cstddef>

namespace varn {

// A program started with descriptor 0, 1 or 2 closed would hand that number to the first file it
// opens, so a `w` file could receive what was meant for standard output. Each closed standard
// descriptor is therefore occupied by the null device, opened in the direction that can never
// succeed (read-only for output, write-only for input): every use then fails with EBADF, as it
// would have on the closed descriptor, and is reported as such.
void reserve_standard_descriptors();

// Whether reserve_standard_descriptors found descriptor `fd` (0, 1 or 2) closed and occupied it.
bool standard_descriptor_reserved(int fd);

// Whether descriptor `fd` is a terminal (on Windows a console, never the null device).
bool descriptor_is_terminal(int fd);

// Writes `len` bytes to the standard-error handle at once, unbuffered and untranslated (no text
// mode on Windows: the bytes go out as they are). A failure is ignored: there is nothing left to
// report it on.
void write_standard_error_raw(const char* bytes, std::size_t len);

}  // namespace varn
