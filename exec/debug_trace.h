// --debug: the program in canonical form before the run, then each cycle with the commands that
// run and the pattern space after each. Written to standard output, in order with the run's
// output. Tests: tests/e2e/cases_extensions.py.
#pragma once

#include "exec/editor.h"

namespace varn {

struct CommandBlock;
struct ScriptCommand;

// Each trace line is formatted in editor.trace_text (made at the first) and written to standard
// output through the editor's OutputStreams.

// "PROGRAM:" and the program below `top`, one command a line, indented by two spaces.
void trace_program(Editor& editor, const CommandBlock& top);

// "INPUT:   '<file>' line <n>" for the line just read, then the pattern space.
void trace_cycle_start(Editor& editor);

// "COMMAND: " and the canonical text of `command`, which is about to run.
void trace_command(Editor& editor, const ScriptCommand& command);

// "PATTERN: " and the pattern space, a newline inside it shown as \n.
void trace_pattern_space(Editor& editor);

// "END-OF-CYCLE:", written before the automatic print.
void trace_cycle_end(Editor& editor);

}  // namespace varn
