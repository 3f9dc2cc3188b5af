// The processing loop: read a line, run the compiled program over it, print it, until the input
// ends or the program stops. Tests: tests/exec/script_run_test.cpp.
#pragma once

#include <cstdint>

#include "exec/editor.h"

namespace varn {

struct CommandBlock;

// How a run ended: the number of names that could not be opened (inputs, and r files that exist
// but could not be read, exec/append_queue.h), and the exit status the q or Q ending it asked
// for, or -1 when the run did not end that way or the command gave none.
struct RunOutcome {
  std::uint32_t unreadable;
  int quit_status;
};

// Runs `program` (the finished top block) over the lines of `names` (a list ended by a null entry;
// null or empty: standard input) with an editor of its own. After each cycle the pattern space is
// written to standard output unless autoprint_off is set. Output and memory failures end the run.
// With job_count other than 1 a line-local script runs on threads (exec/parallel_run.h).
RunOutcome process_input(CommandBlock& program, const char* const* names);

// Runs the program once over the line in the pattern space of `editor`. Returns true when
// processing must stop after this cycle (`q`, `Q`, or `n`/`N` at the end of the input).
bool run_script(Editor& editor, CommandBlock& program);

}  // namespace varn
