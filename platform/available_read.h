// One read of whatever a stream's descriptor has ready, below the C library's buffering: the
// input of -u and of a terminal. Tests: tests/exec/input_stream_test.cpp, tests/driver/.
#pragma once

#include <cstddef>
#include <cstdio>

namespace varn {

// Reads up to `size` bytes from the descriptor under `stream` with a single system read, which
// returns as soon as some bytes are there (a pipe or a terminal never waits for `size`). Returns
// the count, 0 at the end of the file, or -1 with errno set. An interrupted read is retried.
// The stream's own buffer is bypassed, so `stream` must not also be read through the C library.
long read_available(std::FILE* stream, void* buffer, std::size_t size);

}  // namespace varn
