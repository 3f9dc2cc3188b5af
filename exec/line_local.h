// Whether a compiled script is line-local: what it does to a line depends on that line alone, so
// blocks of lines can be edited apart (exec/parallel_run.h). Tests: tests/exec/line_local_test.cpp.
#pragma once

namespace varn {

struct CommandBlock;

// True when every command of `top` (and of its nested blocks) has no address or one regular
// expression (no range, line number, first~step or `$`), and is one of { } : b t T d p l y z v a i
// c or an s without the w and e flags. Everything else reads or writes state beyond the line: the
// hold space (g G h H x), other lines (n N D P), the line number (=), the end of the run (q Q),
// files (r R w W e F).
bool program_is_line_local(const CommandBlock& top);

}  // namespace varn
