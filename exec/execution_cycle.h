// The processing loop: read a line, run the compiled program over it, print it, until the input
// ends or the program stops. Tests: tests/exec/script_run_test.cpp.
#pragma once

#include <cstdint>

#include "exec/input_stream.h"

namespace varn {

struct CommandBlock;

// Runs `program` (the finished top block) over the lines of `names` (a list ended by a null entry;
// null or empty: standard input). After each cycle the pattern space is written to standard output
// unless autoprint_off is set. Returns the number of names that could not be opened: inputs, and r
// files that exist but could not be read (exec/append_queue.h). Output and memory failures end the
// run.
std::uint32_t process_input(CommandBlock& program, const char* const* names);

// Runs the program once over the line in the pattern space. Returns true when processing must stop
// after this cycle (`q`, `Q`, or `n`/`N` at the end of the input).
bool run_script(CommandBlock& program, InputState& input);

// The exit status that the q or Q ending the last process_input asked for, or -1 when the run
// did not end that way or the command gave none.
int requested_exit_status();

}  // namespace varn
