// The script reader: one chunk at a time, character codes in, positions and script errors out.
// Relies on charset/ctype.h for multi-byte characters and support/ for streams and messages.
// Tests: tests/script/script_errors_test.cpp (positions, push-back), program_structure_test.cpp.
#include "script/script_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "charset/ctype.h"
#include "regex/regex_api.h"
#include "script/script_compiler.h"
#include "support/checked_io.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {

namespace {

// Where characters come from. Exactly one of the text and the stream is set while a chunk is read,
// neither between chunks.
struct ScriptSource {
  ScriptPosition position;
  const unsigned char* text_start;  // first byte of the text chunk
  const unsigned char* text_next;   // next byte to read
  const unsigned char* text_end;    // one past the last byte
  std::FILE* stream;                // the script file (standard input for "-")
  // Bytes taken from the stream so far, less those given back. Counted rather than asked of
  // ftell, which in the Windows text mode counts each LF of an LF-only file as two bytes.
  long stream_bytes;
};

ScriptSource source = {};
bool first_chunk = true;           // until the first chunk has been compiled
std::size_t expression_count = 0;  // text chunks begun so far
// A character given back that cannot go back into the text or the stream byte by byte: a code of
// 256 or more, or a character that was read as several bytes. SCRIPT_END when empty.
ScriptChar pushed_back = SCRIPT_END;

// The character script_getc last took from the chunk, with its bytes as written, so that it can be
// copied unchanged into a text (append_script_char) and given back whole (savchar).
ScriptChar last_code = SCRIPT_END;
unsigned char last_bytes[MB_MAX_CHAR_BYTES];
std::size_t last_length = 0;

void remember(ScriptChar code, const unsigned char* bytes, std::size_t length) {
  last_code = code;
  std::memcpy(last_bytes, bytes, length);
  last_length = length;
}

ScriptChar read_from_text() {
  if (source.text_next >= source.text_end) {
    last_code = SCRIPT_END;
    last_length = 0;
    return SCRIPT_END;
  }
  std::size_t length = mb_char_length(*source.text_next);
  if (length > static_cast<std::size_t>(source.text_end - source.text_next)) {
    script_error(SE_MULTIBYTE_INCOMPLETE);
  }
  const unsigned char* start = source.text_next;
  ScriptChar code = static_cast<ScriptChar>(mb_fetch(start, &source.text_next));
  remember(code, start, length);
  return code;
}

// A script that cannot be read to its end must not run cut short.
void check_read_error() {
  if (std::ferror(source.stream)) {
    const char* reason = std::strerror(errno);
    fatal_error(FK_READ_FAILED, stream_name(source.stream), reason);
  }
}

// One byte of a script file, read as DOS text mode read it: a CR right before a LF is dropped, so
// a script with CRLF line ends reads as its LF twin (and no name, label or text keeps a CR). Any
// other CR is a byte like the rest.
int read_script_byte() {
  int b = std::getc(source.stream);
  if (b == EOF) return b;
  source.stream_bytes += 1;
  if (b != '\r') return b;
  int next = std::getc(source.stream);
  if (next == EOF) return b;
  source.stream_bytes += 1;
  if (next == '\n') return next;
  if (std::ungetc(next, source.stream) != EOF) source.stream_bytes -= 1;
  return b;
}

ScriptChar read_from_stream() {
  int b = std::feof(source.stream) ? EOF : read_script_byte();
  if (b == EOF) {
    check_read_error();
    last_code = SCRIPT_END;
    last_length = 0;
    return SCRIPT_END;
  }
  unsigned char bytes[MB_MAX_CHAR_BYTES];
  bytes[0] = static_cast<unsigned char>(b);
  std::size_t length = mb_char_length(bytes[0]);
  for (std::size_t i = 1; i < length; ++i) {
    int trail = read_script_byte();
    if (trail == EOF) check_read_error();
    if (trail == EOF || trail == '\n') script_error(SE_MULTIBYTE_INCOMPLETE);
    bytes[i] = static_cast<unsigned char>(trail);
  }
  ScriptChar code = static_cast<ScriptChar>(mb_fetch(bytes, nullptr));
  remember(code, bytes, length);
  return code;
}

[[noreturn]] void bad_pushback(ScriptChar c) {
  fatal_error(FK_BAD_PUSHBACK, hex_text(static_cast<unsigned>(c) % 256u).text);
}

}  // namespace

void begin_text_chunk(const char* text) {
  source.stream = nullptr;
  source.text_start = reinterpret_cast<const unsigned char*>(text);
  source.text_next = source.text_start;
  source.text_end = source.text_start + std::strlen(text);
  source.position.file_name = nullptr;
  source.position.line = 0;
  expression_count += 1;
  source.position.expression = expression_count;
  pushed_back = SCRIPT_END;
  last_code = SCRIPT_END;
  last_length = 0;
}

void begin_file_chunk(const char* name) {
  source.text_start = source.text_next = source.text_end = nullptr;
  source.stream = std::strcmp(name, "-") == 0 ? stdin : open_checked(name, "r");
  source.stream_bytes = 0;
  source.position.line = 1;
  // Block positions keep pointing at the name after the chunk, so it is kept for the run.
  source.position.file_name = strdup_checked(name);
  source.position.expression = 0;
  pushed_back = SCRIPT_END;
  last_code = SCRIPT_END;
  last_length = 0;
}

void end_chunk() {
  if (source.stream != nullptr) {
    if (source.stream != stdin) close_checked(source.stream);
    source.stream = nullptr;
  }
  source.text_start = source.text_next = source.text_end = nullptr;
  pushed_back = SCRIPT_END;
  first_chunk = false;
}

ScriptChar script_getc() {
  if (pushed_back != SCRIPT_END) {
    ScriptChar c = pushed_back;
    pushed_back = SCRIPT_END;
    return c;
  }
  ScriptChar c = SCRIPT_END;
  if (source.text_start != nullptr) {
    c = read_from_text();
  } else if (source.stream != nullptr) {
    c = read_from_stream();
  }
  if (c == '\n') source.position.line += 1;
  return c;
}

void savchar(ScriptChar c) {
  if (c == SCRIPT_END) return;
  // A character of several bytes is kept whole here; stepping back one byte would split it (a
  // UTF8 character below 256 may take two bytes).
  if (c >= 256 || (c == last_code && last_length > 1)) {
    pushed_back = c;
    return;
  }
  if (c == '\n' && source.position.line > 0) source.position.line -= 1;
  if (source.text_start != nullptr) {
    if (source.text_next > source.text_start && source.text_next[-1] == c) {
      source.text_next -= 1;
      return;
    }
    bad_pushback(c);
  }
  if (source.stream != nullptr && std::ungetc(c, source.stream) != EOF) {
    source.stream_bytes -= 1;
    return;
  }
  bad_pushback(c);
}

ScriptChar script_getc_nonblank() {
  ScriptChar c;
  do {
    c = script_getc();
  } while (c == ' ' || c == '\t');
  return c;
}

std::uint32_t script_read_number(ScriptChar c) {
  std::uint32_t value = 0;
  while (c >= '0' && c <= '9') {
    value = value * 10u + static_cast<std::uint32_t>(c - '0');
    c = script_getc();
  }
  savchar(c);
  return value;
}

void append_script_char(GrowBuffer* buffer, ScriptChar c) {
  if (c == SCRIPT_END) return;
  if (c == last_code && last_length > 0) {
    buffer_append(buffer, last_bytes, last_length);
  } else {
    buffer_append_char(buffer, c);
  }
}

namespace {

// Room for the longest message: a regerror text or a table text with its one character filled in.
constexpr std::size_t ERROR_TEXT_SIZE = 1000;

// Writes `message` after the current position and ends the run with EXIT_SCRIPT_ERROR.
[[noreturn]] void report_script_error(const char* message) {
  std::fflush(stdout);
  if (source.position.file_name != nullptr) {
    std::fprintf(stderr, "%s: file %s line %lu: %s\n", program_name, source.position.file_name,
                 static_cast<unsigned long>(source.position.line), message);
  } else {
    std::size_t read = source.text_start == nullptr
                           ? 0
                           : static_cast<std::size_t>(source.text_next - source.text_start);
    std::fprintf(stderr, "%s: -e expression #%lu, char %lu: %s\n", program_name,
                 static_cast<unsigned long>(source.position.expression),
                 static_cast<unsigned long>(read), message);
  }
  end_run(EXIT_SCRIPT_ERROR);
}

}  // namespace

void script_error(ScriptErrorCode code) {
  report_script_error(script_error_text(code));
}

void script_error_char(ScriptErrorCode code, ScriptChar c) {
  char message[ERROR_TEXT_SIZE];
  std::snprintf(message, sizeof message, script_error_text(code),
                static_cast<int>(static_cast<unsigned>(c) & 0xffu));
  report_script_error(message);
}

void script_regex_error(int regex_code) {
  char message[ERROR_TEXT_SIZE];
  regerror(regex_code, nullptr, message, sizeof message);
  report_script_error(message);
}

void script_error_at(const ScriptPosition& position, ScriptErrorCode code) {
  source.position = position;
  source.text_start = source.text_next = source.text_end = nullptr;
  script_error(code);
}

void report_bad_regexp(const char* text) {
  std::fflush(stderr);
  std::fprintf(stdout, "bad regexp: %s\n", text);
  end_run(EXIT_SCRIPT_ERROR);
}

ScriptPosition script_position() {
  return source.position;
}

bool at_quiet_marker() {
  if (!first_chunk || source.position.line >= 2) return false;
  if (source.text_start != nullptr) return source.text_next - source.text_start == 2;
  // A pipe cannot tell its position (ftell fails), so the rule does not apply there; elsewhere the
  // count decides, since ftell is not exact in the Windows text mode.
  if (source.stream != nullptr) return std::ftell(source.stream) >= 0 && source.stream_bytes == 2;
  return false;
}

#ifdef VARN_TEST_HOOKS
void reset_script_reader_for_test() {
  if (source.stream != nullptr && source.stream != stdin) close_checked(source.stream);
  source = {};
  first_chunk = true;
  expression_count = 0;
  pushed_back = SCRIPT_END;
  last_code = SCRIPT_END;
  last_length = 0;
}
#endif

}  // namespace varn
