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

void remember(ScriptReader& reader, ScriptChar code, const unsigned char* bytes,
              std::size_t length) {
  reader.last_code = code;
  std::memcpy(reader.last_bytes, bytes, length);
  reader.last_length = length;
}

ScriptChar read_from_text(ScriptReader& reader) {
  if (reader.source.text_next >= reader.source.text_end) {
    reader.last_code = SCRIPT_END;
    reader.last_length = 0;
    return SCRIPT_END;
  }
  std::size_t length = mb_char_length(*reader.source.text_next);
  if (length > static_cast<std::size_t>(reader.source.text_end - reader.source.text_next)) {
    script_error(reader, SE_MULTIBYTE_INCOMPLETE);
  }
  const unsigned char* start = reader.source.text_next;
  ScriptChar code = static_cast<ScriptChar>(mb_fetch(start, &reader.source.text_next));
  remember(reader, code, start, length);
  return code;
}

// A script that cannot be read to its end must not run cut short.
void check_read_error(const ScriptReader& reader) {
  if (std::ferror(reader.source.stream)) {
    const char* reason = std::strerror(errno);
    fatal_error(FK_READ_FAILED, stream_name(reader.source.stream), reason);
  }
}

// One byte of a script file, read as DOS text mode read it: a CR right before a LF is dropped, so
// a script with CRLF line ends reads as its LF twin (and no name, label or text keeps a CR). Any
// other CR is a byte like the rest.
int read_script_byte(ScriptReader& reader) {
  int b = std::getc(reader.source.stream);
  if (b == EOF) {
    reader.source.at_end = std::feof(reader.source.stream) != 0;
    return b;
  }
  reader.source.stream_bytes += 1;
  if (b != '\r') return b;
  int next = std::getc(reader.source.stream);
  if (next == EOF) {
    reader.source.at_end = std::feof(reader.source.stream) != 0;
    return b;
  }
  reader.source.stream_bytes += 1;
  if (next == '\n') return next;
  if (std::ungetc(next, reader.source.stream) != EOF) reader.source.stream_bytes -= 1;
  return b;
}

ScriptChar read_from_stream(ScriptReader& reader) {
  int b = reader.source.at_end ? EOF : read_script_byte(reader);
  if (b == EOF) {
    check_read_error(reader);
    reader.last_code = SCRIPT_END;
    reader.last_length = 0;
    return SCRIPT_END;
  }
  unsigned char bytes[MB_MAX_CHAR_BYTES];
  bytes[0] = static_cast<unsigned char>(b);
  std::size_t length = mb_char_length(bytes[0]);
  for (std::size_t i = 1; i < length; ++i) {
    int trail = read_script_byte(reader);
    if (trail == EOF) check_read_error(reader);
    if (trail == EOF || trail == '\n') script_error(reader, SE_MULTIBYTE_INCOMPLETE);
    bytes[i] = static_cast<unsigned char>(trail);
  }
  ScriptChar code = static_cast<ScriptChar>(mb_fetch(bytes, nullptr));
  remember(reader, code, bytes, length);
  return code;
}

[[noreturn]] void bad_pushback(ScriptChar c) {
  fatal_error(FK_BAD_PUSHBACK, hex_text(static_cast<unsigned>(c) % 256u).text);
}

}  // namespace

void begin_text_chunk(ScriptReader& reader, const char* text) {
  reader.source.stream = nullptr;
  reader.source.text_start = reinterpret_cast<const unsigned char*>(text);
  reader.source.text_next = reader.source.text_start;
  reader.source.text_end = reader.source.text_start + std::strlen(text);
  reader.source.position.file_name = nullptr;
  reader.source.position.line = 0;
  reader.expression_count += 1;
  reader.source.position.expression = reader.expression_count;
  reader.pushed_back = SCRIPT_END;
  reader.last_code = SCRIPT_END;
  reader.last_length = 0;
}

void begin_file_chunk(ScriptReader& reader, const char* name) {
  reader.source.text_start = reader.source.text_next = reader.source.text_end = nullptr;
  reader.source.stream = std::strcmp(name, "-") == 0 ? stdin : open_checked(name, "r");
  reader.source.stream_bytes = 0;
  // Standard input may be at its end already (an earlier -f -): it is not read again.
  reader.source.at_end = std::feof(reader.source.stream) != 0;
  reader.source.position.line = 1;
  // Block positions keep pointing at the name after the chunk, so it is kept for the run.
  reader.source.position.file_name = strdup_checked(name);
  reader.source.position.expression = 0;
  reader.pushed_back = SCRIPT_END;
  reader.last_code = SCRIPT_END;
  reader.last_length = 0;
}

void end_chunk(ScriptReader& reader) {
  if (reader.source.stream != nullptr) {
    if (reader.source.stream != stdin) close_checked(reader.source.stream);
    reader.source.stream = nullptr;
  }
  reader.source.text_start = reader.source.text_next = reader.source.text_end = nullptr;
  reader.pushed_back = SCRIPT_END;
  reader.first_chunk = false;
}

ScriptChar script_getc(ScriptReader& reader) {
  if (reader.pushed_back != SCRIPT_END) {
    ScriptChar c = reader.pushed_back;
    reader.pushed_back = SCRIPT_END;
    return c;
  }
  ScriptChar c = SCRIPT_END;
  if (reader.source.text_start != nullptr) {
    c = read_from_text(reader);
  } else if (reader.source.stream != nullptr) {
    c = read_from_stream(reader);
  }
  if (c == '\n') reader.source.position.line += 1;
  return c;
}

void savchar(ScriptReader& reader, ScriptChar c) {
  if (c == SCRIPT_END) return;
  // A character of several bytes is kept whole here; stepping back one byte would split it (a
  // UTF8 character below 256 may take two bytes).
  if (c >= 256 || (c == reader.last_code && reader.last_length > 1)) {
    reader.pushed_back = c;
    return;
  }
  if (c == '\n' && reader.source.position.line > 0) reader.source.position.line -= 1;
  if (reader.source.text_start != nullptr) {
    if (reader.source.text_next > reader.source.text_start && reader.source.text_next[-1] == c) {
      reader.source.text_next -= 1;
      return;
    }
    bad_pushback(c);
  }
  if (reader.source.stream != nullptr && std::ungetc(c, reader.source.stream) != EOF) {
    reader.source.stream_bytes -= 1;
    reader.source.at_end = false;
    return;
  }
  bad_pushback(c);
}

ScriptChar script_getc_nonblank(ScriptReader& reader) {
  ScriptChar c;
  do {
    c = script_getc(reader);
  } while (c == ' ' || c == '\t');
  return c;
}

std::uint32_t script_read_number(ScriptReader& reader, ScriptChar c) {
  std::uint32_t value = 0;
  while (c >= '0' && c <= '9') {
    value = value * 10u + static_cast<std::uint32_t>(c - '0');
    c = script_getc(reader);
  }
  savchar(reader, c);
  return value;
}

void append_script_char(const ScriptReader& reader, GrowBuffer* buffer, ScriptChar c) {
  if (c == SCRIPT_END) return;
  if (c == reader.last_code && reader.last_length > 0) {
    buffer_append(buffer, reader.last_bytes, reader.last_length);
  } else {
    buffer_append_char(buffer, c);
  }
}

namespace {

// Room for the longest message: a regerror text or a table text with its one character filled in.
constexpr std::size_t ERROR_TEXT_SIZE = 1000;

// Writes `message` after the current position and ends the run with EXIT_SCRIPT_ERROR.
[[noreturn]] void report_script_error(const ScriptReader& reader, const char* message) {
  std::fflush(stdout);
  if (reader.source.position.file_name != nullptr) {
    std::fprintf(stderr, "%s: file %s line %lu: %s\n", program_name,
                 reader.source.position.file_name,
                 static_cast<unsigned long>(reader.source.position.line), message);
  } else {
    std::size_t read =
        reader.source.text_start == nullptr
            ? 0
            : static_cast<std::size_t>(reader.source.text_next - reader.source.text_start);
    std::fprintf(stderr, "%s: -e expression #%lu, char %lu: %s\n", program_name,
                 static_cast<unsigned long>(reader.source.position.expression),
                 static_cast<unsigned long>(read), message);
  }
  end_run(EXIT_SCRIPT_ERROR);
}

}  // namespace

void script_error(const ScriptReader& reader, ScriptErrorCode code) {
  report_script_error(reader, script_error_text(code));
}

void script_error_char(const ScriptReader& reader, ScriptErrorCode code, ScriptChar c) {
  char message[ERROR_TEXT_SIZE];
  std::snprintf(message, sizeof message, script_error_text(code),
                static_cast<int>(static_cast<unsigned>(c) & 0xffu));
  report_script_error(reader, message);
}

void script_regex_error(const ScriptReader& reader, int regex_code) {
  char message[ERROR_TEXT_SIZE];
  regerror(regex_code, nullptr, message, sizeof message);
  report_script_error(reader, message);
}

void script_error_at(ScriptReader& reader, const ScriptPosition& position, ScriptErrorCode code) {
  reader.source.position = position;
  reader.source.text_start = reader.source.text_next = reader.source.text_end = nullptr;
  script_error(reader, code);
}

void report_bad_regexp(const char* text) {
  std::fflush(stderr);
  std::fprintf(stdout, "bad regexp: %s\n", text);
  end_run(EXIT_SCRIPT_ERROR);
}

ScriptPosition script_position(const ScriptReader& reader) {
  return reader.source.position;
}

bool at_quiet_marker(const ScriptReader& reader) {
  if (!reader.first_chunk || reader.source.position.line >= 2) return false;
  if (reader.source.text_start != nullptr)
    return reader.source.text_next - reader.source.text_start == 2;
  // A pipe cannot tell its position (ftell fails), so the rule does not apply there; elsewhere the
  // count decides, since ftell is not exact in the Windows text mode.
  if (reader.source.stream != nullptr)
    return std::ftell(reader.source.stream) >= 0 && reader.source.stream_bytes == 2;
  return false;
}

}  // namespace varn
