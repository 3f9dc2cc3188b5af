// emit_text and the line-number output of `=`, over the checked writes of support/checked_io.h,
// and the record of the streams that owe a newline. Tests: tests/exec/output_test.cpp.
#include "exec/output.h"

#include <cinttypes>

#include "exec/editor.h"
#include "platform/standard_descriptors.h"
#include "platform/stream_checks.h"
#include "support/checked_io.h"

namespace varn {

namespace {

// Takes `stream` out of the streams that owe a newline; false when it owed none.
bool take_owed(OutputStreams& streams, std::FILE* stream) {
  for (std::size_t i = 0; i < streams.owing_count; ++i) {
    if (streams.owing[i] == stream) {
      streams.owing[i] = streams.owing[--streams.owing_count];
      return true;
    }
  }
  return false;
}

// Writes the newline `stream` owes, if it owes one.
void settle(OutputStreams& streams, std::FILE* stream) {
  if (!take_owed(streams, stream)) return;
  unsigned char end = line_end_byte();
  write_checked(&end, 1, 1, stream);
}

void remember_owed(OutputStreams& streams, std::FILE* stream) {
  if (streams.owing_count < MAX_OWING_STREAMS) streams.owing[streams.owing_count++] = stream;
}

// Standard output's buffer when it is not a terminal (buffer_standard_output): 64 KiB measured
// fastest for the empty script on the 100 MB log beside 32 and 128 KiB (the standard library would
// take st_blksize, 4 KiB on most file systems, and 4 KiB for a character device such as /dev/null).
// Static, so it lives as long as the stream.
char stdout_buffer[STDOUT_BUFFER_SIZE];

}  // namespace

void buffer_standard_output() {
  int fd = fileno(stdout);
  if (fd < 0) return;
  if (stream_is_character_device(stdout)) {
    // A terminal keeps its line buffering; the null device that start-up put on a closed standard
    // output keeps the default, so that the first write fails where it is made.
    if (descriptor_is_terminal(fd) || standard_descriptor_reserved(fd)) return;
  } else if (!stream_is_file_or_pipe(stdout)) {
    return;
  }
  // A refusal leaves the default buffering, which is correct, only slower.
  std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
}

void emit_whole_lines(OutputStreams& streams, const unsigned char* bytes, std::size_t count,
                      std::FILE* stream) {
  if (streams.owing_count != 0) settle(streams, stream);
  write_checked(bytes, 1, count, stream);
  if (stream != stdout && stream != streams.edit_copy) flush_checked(stream);
}

void emit_text(OutputStreams& streams, const unsigned char* bytes, std::size_t count,
               bool add_newline, std::FILE* stream) {
  if (count == 0 && !add_newline) return;
  if (streams.owing_count != 0) settle(streams, stream);
  if (count > 0) write_checked(bytes, 1, count, stream);
  unsigned char end = line_end_byte();
  if (add_newline) {
    write_checked(&end, 1, 1, stream);
  } else if (bytes[count - 1] != end) {
    remember_owed(streams, stream);
  }
  if (stream != stdout && stream != streams.edit_copy) flush_checked(stream);
}

void emit_raw(OutputStreams& streams, const void* bytes, std::size_t count, std::FILE* stream) {
  if (count == 0) return;
  if (streams.owing_count != 0) settle(streams, stream);
  write_checked(bytes, 1, count, stream);
}

void edit_text(Editor& editor, const unsigned char* bytes, std::size_t count, bool add_newline) {
  LineBuffer* out = editor.memory_output;
  if (out == nullptr) {
    emit_text(editor.streams, bytes, count, add_newline, editor.output);
    return;
  }
  if (count == 0 && !add_newline) return;
  const unsigned char end = line_end_byte();
  if (editor.memory_owes) line_add_byte(*out, end);
  line_add_bytes(*out, bytes, count);
  editor.memory_owes = false;
  if (add_newline) {
    line_add_byte(*out, end);
  } else if (bytes[count - 1] != end) {
    editor.memory_owes = true;
  }
}

void edit_whole_lines(Editor& editor, const unsigned char* bytes, std::size_t count) {
  if (editor.memory_output == nullptr) {
    emit_whole_lines(editor.streams, bytes, count, editor.output);
  } else {
    edit_text(editor, bytes, count, false);
  }
}

void edit_raw(Editor& editor, const void* bytes, std::size_t count) {
  LineBuffer* out = editor.memory_output;
  if (out == nullptr) {
    emit_raw(editor.streams, bytes, count, editor.output);
    return;
  }
  if (count == 0) return;
  if (editor.memory_owes) line_add_byte(*out, line_end_byte());
  editor.memory_owes = false;
  line_add_bytes(*out, bytes, count);
}

void edit_line(Editor& editor, LineBuffer& line) {
  if (editor.memory_output == nullptr) {
    emit_line(editor.streams, line, editor.output);
  } else {
    edit_text(editor, line.bytes, line.used, line.has_newline);
  }
}

void emit_line_number(Editor& editor, std::uint64_t number) {
  // 20 digits hold any 64-bit value; one more for the newline and one for the terminator.
  char text[24];
  int n = std::snprintf(text, sizeof text, "%" PRIu64 "\n", number);
  edit_raw(editor, text, static_cast<std::size_t>(n));
}

void forget_missing_newline(OutputStreams& streams, std::FILE* stream) {
  take_owed(streams, stream);
}

}  // namespace varn
