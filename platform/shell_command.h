// Running a command line through the system's shell with its standard output read back by the
// program (the e command and the e flag of s). Tests: tests/e2e/cases_extensions.py.
#pragma once

#include <cstdio>

namespace varn {

// Starts `command` through "/bin/sh -c" (on Windows the command interpreter) with its standard
// output connected to the returned stream; its standard input and standard error are the
// program's own. Returns null (errno set) when no
// process could be started.
std::FILE* start_shell_command(const char* command);

// Waits for the command started by start_shell_command and releases `stream`. Returns the wait
// status, or -1 when it could not be had.
int finish_shell_command(std::FILE* stream);

#ifdef VARN_TEST_HOOKS
// Test-only: with a name set, start_shell_command runs nothing and reads `output_file` instead (the
// fuzz targets, whose random scripts must never reach a shell); null restores the shell.
void replace_shell_for_test(const char* output_file);
#endif

}  // namespace varn
