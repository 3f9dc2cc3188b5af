// The compiled program written back as script text in one canonical form, for --debug: each
// command on a line of its own, blocks indented. Tests: tests/e2e/cases_extensions.py.
#pragma once

#include <cstddef>

#include "script/program_model.h"
#include "support/grow_buffer.h"

namespace varn {

// Appends the canonical text of `command` to `out`, without a final newline: its addresses
// (numbers, first~step, $, /re/ or \%re% with I and M, +N, ~N), '!' when negated, the letter and
// its argument. A newline inside a pattern is written as \n; a newline inside a text or a
// replacement as a backslash-newline, as the script would write it. A `{` is the brace alone.
void append_command_text(GrowBuffer* out, const ScriptCommand& command);

// Writes the text gathered in `out` to its destination and empties `out`; `context` is the
// caller's.
using ProgramTextSink = void (*)(GrowBuffer* out, void* context);

// The bytes append_program_text gathers before it hands them to its sink.
constexpr std::size_t PROGRAM_TEXT_FLUSH = 64 * 1024;

// Appends the whole program below `top`, one command a line, each line opened by `indent` spaces
// and two more for every block it is inside (so a listing grows with the square of the depth).
// With a sink, `flush(out, context)` is called whenever `out` holds PROGRAM_TEXT_FLUSH bytes or
// more after a line, so that a listing of any size needs no more memory than its longest line;
// without one the whole text stays in `out`.
void append_program_text(GrowBuffer* out, const CommandBlock& top, std::size_t indent,
                         ProgramTextSink flush = nullptr, void* context = nullptr);

}  // namespace varn
