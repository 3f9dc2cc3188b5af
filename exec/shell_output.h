// The e command and the e flag of s: a command line run through the shell, its output written to
// standard output or put in place of the pattern space. Tests: tests/e2e/cases_extensions.py.
#pragma once

#include "exec/line_buffer.h"

namespace varn {

struct Editor;

// Runs `command`, collecting its output in editor.command_output, and writes everything it prints
// to the edit output of `editor` at once, before anything the rest of the cycle writes. Output that
// does not end with a newline is completed with one only if more output follows (as for a last
// input line without one).
void emit_command_output(Editor& editor, const char* command);

// Runs the text of `line` (up to its first NUL) as a command line and makes its output the new
// text of `line`, less one final newline; has_newline is kept. The output is collected in
// editor.command_output (`line` is not it).
void replace_with_command_output(Editor& editor, LineBuffer& line);

}  // namespace varn
