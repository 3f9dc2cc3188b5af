// Writing text to standard output and to `w` files: every byte the executor writes goes through
// emit_text (or, for the listing and `=`, through the same checked writes). Tests:
// tests/exec/output_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "exec/line_buffer.h"
#include "support/run_settings.h"

namespace varn {

struct Editor;

// The byte that ends a line on input and output: a newline, or NUL under -z.
inline unsigned char line_end_byte() {
  return null_data ? '\0' : '\n';
}

// Writes the `count` bytes at `bytes` to `stream`, then a newline (line_end_byte) when
// `add_newline` is set. A stream other than standard output and the new copy of -i is flushed
// afterwards, so a `w` file is complete on disk after every line written to it. Write and flush
// failures end the run (support/checked_io.h). Only the thread of the main run writes to streams.
//
// A line written without its newline (the last line of the input, which had none) leaves the
// stream owing one: the next write to that stream supplies it first, so two writes of that line
// (`p` and the end of the cycle, say) never run together as one line. A stream whose last write
// was such a line stays without a final newline.
void emit_text(const unsigned char* bytes, std::size_t count, bool add_newline, std::FILE* stream);

// Writes `count` bytes to `stream` as they are (the listing of `l`, the contents of an `r` file),
// after the newline the stream owes, if any.
void emit_raw(const void* bytes, std::size_t count, std::FILE* stream);

// emit_text of a whole line: its bytes, then a newline when it had one. When the storage has room
// after the text, the newline is stored there (`used` is unchanged, as with line_put_nul) and the
// line leaves in one write; otherwise the newline follows in a second write.
inline void emit_line(LineBuffer& line, std::FILE* stream) {
  if (line.has_newline && line.used < line.capacity) {
    line.bytes[line.used] = line_end_byte();
    emit_text(line.bytes, line.used + 1, false, stream);
  } else {
    emit_text(line.bytes, line.used, line.has_newline, stream);
  }
}

// emit_text, emit_raw and emit_line to the edit output of `editor`: its memory output when it has
// one (which owes a newline by the same rule, kept in the editor), else its output stream.
void edit_text(Editor& editor, const unsigned char* bytes, std::size_t count, bool add_newline);
void edit_raw(Editor& editor, const void* bytes, std::size_t count);
void edit_line(Editor& editor, LineBuffer& line);

// Writes `number` in decimal and a newline to the edit output of `editor` (the `=` command).
void emit_line_number(Editor& editor, std::uint64_t number);

// The size of standard output's buffer when it is not a terminal.
constexpr std::size_t STDOUT_BUFFER_SIZE = 64 * 1024;

// Gives standard output a large buffer of its own when it is a regular file, a pipe, a socket or a
// character device other than a terminal (/dev/null, say), so that the run's output leaves in few
// large writes. A terminal keeps the standard library's line buffering (typed input gets its answer
// at once); a closed standard output that start-up occupied, or an unknown handle, keeps the
// default, so that its first large write fails where it happens. Must be called before anything is
// written to standard output.
void buffer_standard_output();

// Forgets which streams owe a newline (a new run in the same process).
void forget_missing_newlines();

// Forgets that `stream` owes a newline, before it is closed.
void forget_missing_newline(std::FILE* stream);

}  // namespace varn
