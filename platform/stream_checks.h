// What a stream or a name is: a console or terminal, a file or pipe, a directory. The answers
// differ between POSIX and Windows (where the null device is no console and a directory never
// opens). Tests: tests/platform/stream_checks_test.cpp, tests/e2e/.
#pragma once

#include <cstdio>

namespace varn {

// True when input from `stream` is typed by a person, so each line is processed as soon as it is
// complete: on Windows a console (GetConsoleMode answers), never the null device; on POSIX any
// character device (a terminal, or a device such as /dev/null, which reads the same either way).
bool stream_is_interactive(std::FILE* stream);

// True when `stream` is a character device: a terminal or console, or a device such as the null
// device.
bool stream_is_character_device(std::FILE* stream);

// True when `stream` is a regular file, a pipe or (POSIX) a socket: output that nobody watches
// line by line, so it may be buffered in large blocks.
bool stream_is_file_or_pipe(std::FILE* stream);

// True when the open `stream` is a directory (POSIX opens directories for reading).
bool stream_is_directory(std::FILE* stream);

// After an open of `name` failed: true when `name` is a directory, which Windows refuses to open;
// false on POSIX, where opening a directory succeeds and stream_is_directory tells.
bool open_failed_on_directory(const char* name);

}  // namespace varn
