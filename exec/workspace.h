// The executor's run-wide texts: pattern space, hold space, the input read buffer and the flag
// that `t` tests. Defined in exec/workspace.cpp; set up by input_begin (exec/input_stream.h).
#pragma once

#include "exec/line_buffer.h"

namespace varn {

// The current line being edited. Set up with capacity 50 by input_begin; refilled by next_line,
// rewritten by the commands; owned here and kept until the process ends.
extern LineBuffer pattern_space;
// The hold space of h, H, g, G and x. Starts empty with has_newline true; lives as long.
extern LineBuffer hold_space;
// The block last read from the current input (READ_BLOCK_SIZE bytes, exec/input_stream.h); the
// unread bytes start at `cursor`. Owned by the input reader, kept until the process ends.
extern LineBuffer read_buffer;
// Set by a substitution, tested and cleared by `t`, cleared each time a line is read.
extern bool subst_done;

}  // namespace varn
