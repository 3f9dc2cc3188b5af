// Text and binary streams. On Windows every file and standard stream is in text mode unless -b
// asks for binary (CRLF read as LF, LF written as CRLF, Ctrl-Z ends a text file); POSIX streams
// have no modes and the calls do nothing. Tests: tests/e2e/cases_windows.py.
#pragma once

#include <cstdio>

namespace varn {

// Switches the standard streams to binary mode and makes every file opened from now on binary.
void use_binary_streams();

// Switches one open stream to binary mode (for a file opened before use_binary_streams). Call it
// before anything is read from or written to the stream.
void set_stream_binary(std::FILE* stream);

}  // namespace varn
