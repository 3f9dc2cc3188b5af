// The command line as the system hands it over: on Windows the program's full path and the raw
// command tail, which the program splits itself; on POSIX none (the shell has split the words).
// Tests: tests/platform/command_line_tail_test.cpp, tests/e2e/cases_windows.py.
#pragma once

#include <cstddef>

namespace varn {

// On Windows the command line (GetCommandLineA) after its first word, as command_line_tail
// finds it; it lives for the run. Null on POSIX: the argument vector is the command line.
const char* raw_command_tail();

// Copies the path of the running program (GetModuleFileNameA) into `buffer` of `size` bytes and
// returns its length. A result of `size` or more means the path did not fit: call again with a
// larger buffer. 0 on POSIX, or when the system gives no path. Allocates nothing.
std::size_t program_module_path(char* buffer, std::size_t size);

// The text of a Windows command line after its first word, the program as the caller wrote it:
// a word that opens with a double quote runs to the closing quote and on to the next blank, any
// other word to the first blank (space or tab). Never null; "" when there is no tail.
const char* command_line_tail(const char* line);

}  // namespace varn
