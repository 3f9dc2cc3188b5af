// The command line as the system hands it over: on Windows the program's full path and the raw
// command tail, which the program splits itself; on POSIX none (the shell has split the words).
// Tests: tests/platform/raw_command_line_test.cpp, tests/e2e/cases_windows.py.
#pragma once

#include <string>

namespace varn {

// On Windows, sets `program_path` to the path of the running program (GetModuleFileNameA) and
// `tail` to the command line (GetCommandLineA) after its first word, and returns true. On POSIX
// returns false and sets nothing: the argument vector is the command line.
bool raw_command_line(std::string& program_path, std::string& tail);

// The text of a Windows command line after its first word, the program as the caller wrote it:
// a word that opens with a double quote runs to the closing quote and on to the next blank, any
// other word to the first blank (space or tab). Never null; "" when there is no tail.
const char* command_line_tail(const char* line);

}  // namespace varn
