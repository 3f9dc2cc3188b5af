// Positions in a regular file open for reading: its size, where the stream stands, and a move to
// a byte offset (fstat and fseeko on POSIX, their 64-bit forms on Windows). Tests:
// tests/e2e/cases_last_line.py, tests/e2e/last_line_differential.py.
#pragma once

#include <cstdint>
#include <cstdio>

namespace varn {

struct RegularFileSpan {
  std::uint64_t position;  // where the next read of the stream starts
  std::uint64_t size;      // the file's size as the system gives it
};

// True when `stream` is a regular file whose size and current position the system gives; they go
// to `*span`. False for pipes, devices, terminals, Windows text streams and anything that
// cannot be positioned.
bool regular_file_span(std::FILE* stream, RegularFileSpan* span);

// Moves `stream` to byte `offset` of its file, dropping what the stream had buffered and its end
// flag; false when the system refuses.
bool seek_stream(std::FILE* stream, std::uint64_t offset);

}  // namespace varn
