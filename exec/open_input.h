// Opening a file the executor reads: an input file or the file of an `r` command.
// Tests: tests/exec/input_stream_test.cpp and the end-to-end tables.
#pragma once

#include <cstdio>

namespace varn {

// Opens `name` for reading through open_unchecked (nothing is registered). A directory counts as a
// name that cannot be opened: the stream is closed again and errno is EISDIR, so the caller
// reports it (or skips it) like any other unreadable name instead of failing at the first read.
// Returns null on failure with errno set.
std::FILE* open_input_file(const char* name);

}  // namespace varn
