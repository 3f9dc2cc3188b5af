// Byte escapes of the script language and the literal forms of the bytes they give. Tests:
// tests/script/program_structure_test.cpp, script_errors_test.cpp, tests/e2e/cases_escapes.py.
#include "script/byte_escapes.h"

#include <cstring>

#include "support/run_settings.h"

namespace varn {

namespace {

// The value of digit `c` in `base` (8, 10 or 16), or -1.
int digit_value(ScriptChar c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

[[noreturn]] void invalid_escape(ScriptReader& reader, ScriptChar letter) {
  script_error_char(reader, SE_INVALID_ESCAPE, letter);
}

// Reads up to `most` digits of `base`; the character after them is given back.
int read_digits(ScriptReader& reader, ScriptChar letter, int base, int most) {
  int value = 0;
  int count = 0;
  ScriptChar c = script_getc(reader);
  while (count < most && digit_value(c, base) >= 0) {
    value = value * base + digit_value(c, base);
    count += 1;
    c = script_getc(reader);
  }
  savchar(reader, c);
  if (count == 0 || value > 255) invalid_escape(reader, letter);
  return value;
}

int read_control(ScriptReader& reader, ScriptChar letter) {
  ScriptChar c = script_getc(reader);
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  if (c == '?') return 0x7F;
  if (c >= '@' && c <= '_') return c ^ 0x40;
  // A newline goes back first, so the error names the line the escape is on.
  if (c == '\n') savchar(reader, c);
  invalid_escape(reader, letter);
}

}  // namespace

const char WHITE_SPACE_BYTES[7] = " \t\n\r\f\v";

bool typed_escapes_on() {
  return !posix_mode;
}

int read_byte_escape(ScriptReader& reader, ScriptChar letter) {
  if (!typed_escapes_on()) return -1;
  switch (letter) {
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    case 'a':
      return '\a';
    case 'd':
      return read_digits(reader, letter, 10, 3);
    case 'o':
      return read_digits(reader, letter, 8, 3);
    case 'x':
      return read_digits(reader, letter, 16, 2);
    case 'c':
      return read_control(reader, letter);
    default:
      return -1;
  }
}

void append_pattern_byte(ScriptReader& reader, GrowBuffer* buffer, unsigned char byte) {
  if (byte == 0) script_error(reader, SE_NUL_IN_REGEX);
  // A backslash makes each of these a literal in both syntaxes; in basic syntax the extended
  // operators are literals as they stand (with a backslash most of them would be operators).
  const char* operators = extended_regex ? ".*[]\\^$+?(){}|" : ".*[]\\^$";
  if (std::strchr(operators, byte) != nullptr) {
    unsigned char backslash = '\\';
    buffer_append(buffer, &backslash, 1);
  }
  buffer_append(buffer, &byte, 1);
}

}  // namespace varn
