// The input stream: opening the input names in turn, cutting lines out of blocks of READ_BLOCK_SIZE
// (under -u or from a terminal, of what each read returns) by searching for the newline and copying
// whole runs, and the look-ahead of the `$` test. Tests: tests/exec/input_stream_test.cpp.
#include "exec/input_stream.h"

#include <cerrno>
#include <cstring>

#include "exec/append_queue.h"
#include "exec/editor.h"
#include "exec/in_place.h"
#include "exec/line_buffer.h"
#include "exec/open_input.h"
#include "exec/output.h"
#include "platform/available_read.h"
#include "platform/memory_search.h"
#include "platform/stream_checks.h"
#include "platform/stream_seek.h"
#include "support/checked_io.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {
namespace {

// The name list used when there are no operands: standard input.
const char* const STANDARD_INPUT_ONLY[] = {"-", nullptr};

bool read_nothing(Editor&) {
  return false;
}

// True when the current stream has been read to its end. An interactive stream is read below the
// C library, so its end is kept in `ended` rather than in the stream.
bool stream_ended(const InputState& input) {
  return input.interactive ? input.ended : std::feof(input.stream) != 0;
}

// Reads the next block of the current stream into `buffer`; 0 at its end. A file or pipe is read
// until the block is full. An interactive stream (a terminal, or any stream under -u) takes what
// one read returns, which comes as soon as some bytes are there, so a line typed or written to a
// pipe is processed without waiting for the lines after it.
std::size_t read_block(InputState& input, unsigned char* buffer, std::size_t size) {
  if (!input.interactive) return read_checked(buffer, 1, size, input.stream);
  long n = read_available(input.stream, buffer, size);
  if (n < 0) fatal_error(FK_INPUT_READ_FAILED, std::strerror(errno));
  if (n == 0) input.ended = true;
  return static_cast<std::size_t>(n);
}

bool read_line(Editor& editor) {
  InputState& input = editor.input;
  LineBuffer& in = editor.read_buffer;
  LineBuffer& pattern_space = editor.pattern_space;
  std::size_t start = pattern_space.used;
  if (in.cursor == nullptr) in.cursor = in.bytes;
  for (;;) {
    const void* newline = in.used > 0 ? std::memchr(in.cursor, line_end_byte(), in.used) : nullptr;
    if (newline != nullptr) {
      std::size_t k =
          static_cast<std::size_t>(static_cast<const unsigned char*>(newline) - in.cursor);
      line_add_bytes(pattern_space, in.cursor, k);
      pattern_space.has_newline = true;
      in.cursor += k + 1;
      in.used -= k + 1;
      return true;
    }
    line_add_bytes(pattern_space, in.cursor, in.used);
    in.used = 0;
    if (!stream_ended(input)) in.used = read_block(input, in.bytes, in.capacity);
    if (in.used == 0) {
      if (pattern_space.used == start) return false;
      // The file ended inside a line. Its newline is supplied unless this is the end of the last
      // name (under -i, of any file: each has its own output) and POSIXLY_CORRECT is not set.
      if ((*input.names != nullptr && !in_place) || strict_posix) {
        pattern_space.has_newline = true;
      }
      return true;
    }
    in.cursor = in.bytes;
  }
}

// Where the last line of the bytes [floor, end) of the file begins: just after the last line end
// before its final byte (which ends the last line, or is part of it when the file ends without a
// line end), or `floor` when there is none. Reads backward in blocks of the read buffer, which
// it leaves empty. False when a read comes short (the file is not what its size says).
bool find_last_line_start(Editor& editor, std::uint64_t floor, std::uint64_t end,
                          std::uint64_t* start) {
  LineBuffer& in = editor.read_buffer;
  const unsigned char eol = line_end_byte();
  std::uint64_t hi = end - 1;
  while (hi > floor) {
    const std::uint64_t lo = hi - floor > in.capacity ? hi - in.capacity : floor;
    const auto n = static_cast<std::size_t>(hi - lo);
    if (!seek_stream(editor.input.stream, lo)) return false;
    if (read_checked(in.bytes, 1, n, editor.input.stream) != n) return false;
    const unsigned char* hit = find_last_byte(in.bytes, n, eol);
    if (hit != nullptr) {
      *start = lo + static_cast<std::uint64_t>(hit - in.bytes) + 1;
      return true;
    }
    hi = lo;
  }
  *start = floor;
  return true;
}

// Moves the just opened last input, when it is a regular file that holds data past where it
// stands, to the start of its last line. Anything else (a pipe, a device, a file whose size is
// 0 or wrong, such as those of /proc) is read from where it stands, as always.
void enter_at_last_line(Editor& editor) {
  InputState& input = editor.input;
  RegularFileSpan span;
  if (!regular_file_span(input.stream, &span) || span.size <= span.position) return;
  std::uint64_t start = span.position;
  if (!find_last_line_start(editor, span.position, span.size, &start)) start = span.position;
  if (!seek_stream(input.stream, start)) {
    fatal_error(FK_READ_FAILED, stream_name(input.stream), std::strerror(errno));
  }
}

void start_input_file(const char* name, Editor& editor) {
  InputState& input = editor.input;
  editor.read_buffer.used = 0;
  input.open_name = name;
  if (separate_files) input.lines_read = 0;
  if (std::strcmp(name, "-") == 0 && !in_place) {
    // Standard input may be named more than once; each time it is read again from where it is.
    std::clearerr(stdin);
    input.stream = stdin;
  } else if (in_place && !in_place_accepts(name)) {
    // Refused with its reason already given; counted like a name that cannot be opened.
    input.reader = read_nothing;
    input.unreadable += 1;
    return;
  } else {
    input.stream = open_input_file(name);
    if (input.stream == nullptr) {
      int error = errno;
      warning(WK_CANT_READ, name, std::strerror(error));
      input.reader = read_nothing;
      input.unreadable += 1;
      return;
    }
    if (in_place) in_place_begin(editor, name, input.stream);
  }
  input.reader = read_line;
  input.interactive = unbuffered || stream_is_interactive(input.stream);
  input.ended = false;
  if (input.last_line_only && *input.names == nullptr && !input.interactive) {
    enter_at_last_line(editor);
  }
}

// True when `stream` has at least one more byte; the byte is pushed back. A read error ends the
// run instead of passing for the end of the file.
bool byte_follows(std::FILE* stream) {
  int c = std::getc(stream);
  if (c == EOF) {
    if (std::ferror(stream)) {
      fatal_error(FK_READ_FAILED, stream_name(stream), std::strerror(errno));
    }
    return false;
  }
  std::ungetc(c, stream);
  return true;
}

// True when the current stream has at least one more byte. An interactive stream is asked with a
// read into the read buffer (which is empty here), where the next line is then taken from.
bool more_input(Editor& editor) {
  InputState& input = editor.input;
  if (!input.interactive) return byte_follows(input.stream);
  LineBuffer& in = editor.read_buffer;
  if (in.used > 0) return true;
  if (input.ended) return false;
  in.cursor = in.bytes;
  in.used = read_block(input, in.bytes, in.capacity);
  return in.used > 0;
}

// Opens the following names until one holds data (false: the current line is not the last) or the
// names run out (true: it is the last).
bool look_ahead(Editor& editor) {
  InputState& input = editor.input;
  for (;;) {
    close_input(editor);
    if (*input.names == nullptr) return true;
    const char* name = *input.names++;
    start_input_file(name, editor);
    if (input.stream == nullptr) continue;
    if (more_input(editor)) return false;
  }
}

// The read of a line after pass_untouched_lines recorded its key's place: when read_line takes
// the line from where the filter stopped, into an empty pattern space, the place holds for it
// (editor.key_hit_set). Returns whether a line was read; false leaves the read to the caller.
[[gnu::noinline]] bool read_hinted_line(Editor& editor, bool append) {
  const unsigned char* const line = editor.key_hit_line;
  editor.key_hit_line = nullptr;
  if (append || editor.input.reader != read_line || line != editor.read_buffer.cursor) return false;
  if (!read_line(editor)) return false;
  editor.key_hit_set = true;
  editor.key_hit = editor.key_hit_offset;
  return true;
}

// next_line and next_line_in_file: `cross_files` lets the read go on into the following names.
bool read_next_line(Editor& editor, bool append, bool cross_files) {
  InputState& input = editor.input;
  if (editor.queue.count != 0) flush_pending_output(editor);
  if (unbuffered) {
    // What the cycle wrote leaves now, before the read waits for the next line.
    flush_checked(editor.output);
    if (editor.output != stdout) flush_checked(stdout);
  }
  editor.subst_done = false;
  editor.pattern_space.has_newline = false;
  if (!append) editor.pattern_space.used = 0;
  // key_hit_set is cleared by the substitution that reads it, which runs at every line of the
  // scripts that record a key place (UntouchedLineFilter::hit_for_s).
  if (editor.key_hit_line != nullptr) [[unlikely]] {
    if (read_hinted_line(editor, append)) {
      input.lines_read += 1;
      input.line_name = input.open_name;
      return true;
    }
  }
  while (!input.reader(editor)) {
    if (!cross_files && input.stream != nullptr) {
      input.file_ended = true;
      return false;
    }
    close_input(editor);
    if (*input.names == nullptr) return false;
    const char* name = *input.names++;
    start_input_file(name, editor);
  }
  input.lines_read += 1;
  input.line_name = input.open_name;
  return true;
}

}  // namespace

void input_begin(Editor& editor, const char* const* names) {
  InputState& input = editor.input;
  input.names = names != nullptr && names[0] != nullptr ? names : STANDARD_INPUT_ONLY;
  input.unreadable = 0;
  input.lines_read = 0;
  input.reader = read_nothing;
  input.stream = nullptr;
  input.open_name = nullptr;
  input.line_name = nullptr;
  input.interactive = false;
  input.ended = false;
  input.file_ended = false;
  input.last_line_only = false;
}

void close_input(Editor& editor) {
  InputState& input = editor.input;
  input.reader = read_nothing;
  if (input.stream != nullptr && input.stream != stdin) close_checked(input.stream);
  input.stream = nullptr;
  // The file has been read to its end (or the script quit in it): its new copy replaces it.
  if (in_place) in_place_commit(editor);
}

bool next_line(Editor& editor, bool append) {
  return read_next_line(editor, append, true);
}

bool next_line_in_file(Editor& editor, bool append) {
  return read_next_line(editor, append, !separate_files);
}

void skip_rest_of_input(Editor& editor) {
  InputState& input = editor.input;
  for (;;) {
    if (input.stream != nullptr) {
      LineBuffer& in = editor.read_buffer;
      in.used = 0;
      RegularFileSpan span;
      if (!input.interactive && regular_file_span(input.stream, &span)) {
        // Standard input stays open after the run: it is left at its end, as a read would.
        if (input.stream == stdin && span.size > span.position &&
            !seek_stream(input.stream, span.size)) {
          fatal_error(FK_READ_FAILED, stream_name(input.stream), std::strerror(errno));
        }
      } else {
        while (!stream_ended(input) && read_block(input, in.bytes, in.capacity) > 0) {
        }
      }
    }
    close_input(editor);
    if (*input.names == nullptr) return;
    const char* name = *input.names++;
    start_input_file(name, editor);
  }
}

bool at_last_line(Editor& editor) {
  InputState& input = editor.input;
  if (editor.read_buffer.used > 0) return false;
  if (separate_files) {
    return input.stream == nullptr || stream_ended(input) || !more_input(editor);
  }
  if (input.stream == nullptr || stream_ended(input)) return look_ahead(editor);
  if (more_input(editor)) return false;
  return look_ahead(editor);
}

}  // namespace varn
