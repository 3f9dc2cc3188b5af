// The input files named on the command line, remembered by device and inode before any script is
// compiled, so that a w file that is one of them is refused before it is truncated. Implemented in
// script/input_files.cpp; tests: tests/e2e/cases_files_kept.py.
#pragma once

namespace varn {

// Remembers the device and inode of every name in `names` (a list ended by a null entry; null is an
// empty list) that is a regular file now. "-" (standard input) and names that do not exist or are
// not regular files are passed over: only a regular file loses its data when it is opened for
// writing. Replaces what an earlier call remembered.
void note_input_files(const char* const* names);

// True when `name` is a regular file that is the same file (device and inode) as a noted input.
bool is_input_file(const char* name);

}  // namespace varn
