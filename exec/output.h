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

// How the streams of a run are written: which of them owe a newline, and which one is the new
// copy of a file edited in place. Owned by the editor of a run (or, for standard output, by the
// writer of a parallel run's blocks); starts zeroed.
//
// A stream owes a newline when its last write was a line without one (the last line of the input,
// which had none). Only that one line can lack a newline, so `owing` is empty for the whole run
// until then and holds at most a few entries (standard output and some `w` files); 16 is ample: a
// stream beyond them is simply not remembered, which leaves its output as the lines were written.
constexpr std::size_t MAX_OWING_STREAMS = 16;
struct OutputStreams {
  std::FILE* owing[MAX_OWING_STREAMS];
  std::size_t owing_count;
  // The new copy of the file being edited in place (exec/in_place.h), null when none: it is
  // written like standard output, in large blocks, not flushed after every line.
  std::FILE* edit_copy;
};

// The byte that ends a line on input and output: a newline, or NUL under -z.
inline unsigned char line_end_byte() {
  return null_data ? '\0' : '\n';
}

// Writes the `count` bytes at `bytes` to `stream`, then a newline (line_end_byte) when
// `add_newline` is set. A stream other than standard output and the new copy of -i is flushed
// afterwards (streams.edit_copy is not), so a `w` file is complete on disk after every line written
// to it. Write and flush
// failures end the run (support/checked_io.h). Only the thread of the main run writes to streams.
//
// A line written without its newline (the last line of the input, which had none) leaves the
// stream owing one, recorded in `streams`: the next write to that stream supplies it first, so two
// writes of that line (`p` and the end of the cycle, say) never run together as one line. A
// stream whose last write was such a line stays without a final newline.
void emit_text(OutputStreams& streams, const unsigned char* bytes, std::size_t count,
               bool add_newline, std::FILE* stream);

// Writes `count` bytes to `stream` as they are (the listing of `l`, the contents of an `r` file),
// after the newline the stream owes in `streams`, if any.
void emit_raw(OutputStreams& streams, const void* bytes, std::size_t count, std::FILE* stream);

// emit_text of `count` bytes (at least 1) that end with a line end, so that the stream owes
// nothing afterwards: the common case of emit_line, with less to decide.
void emit_whole_lines(OutputStreams& streams, const unsigned char* bytes, std::size_t count,
                      std::FILE* stream);

// emit_text of a whole line: its bytes, then a newline when it had one. When the storage has room
// after the text, the newline is stored there (`used` is unchanged, as with line_put_nul) and the
// line leaves in one write; otherwise the newline follows in a second write.
inline void emit_line(OutputStreams& streams, LineBuffer& line, std::FILE* stream) {
  if (line.has_newline && line.used < line.capacity) {
    line.bytes[line.used] = line_end_byte();
    emit_whole_lines(streams, line.bytes, line.used + 1, stream);
  } else {
    emit_text(streams, line.bytes, line.used, line.has_newline, stream);
  }
}

// emit_text, emit_raw and emit_line to the edit output of `editor`: its memory output when it has
// one (which owes a newline by the same rule, kept in the editor), else its output stream, with
// the editor's OutputStreams.
void edit_text(Editor& editor, const unsigned char* bytes, std::size_t count, bool add_newline);
void edit_raw(Editor& editor, const void* bytes, std::size_t count);
void edit_line(Editor& editor, LineBuffer& line);
// edit_text of `count` bytes (at least 1) that end with a line end, by emit_whole_lines.
void edit_whole_lines(Editor& editor, const unsigned char* bytes, std::size_t count);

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

// Forgets that `stream` owes a newline, before it is closed.
void forget_missing_newline(OutputStreams& streams, std::FILE* stream);

}  // namespace varn
