// read_delimited and copy_bracket: the delimited texts of addresses, s and y, with the bracket
// expressions of regular expressions copied whole and the typed escapes turned into what they
// stand for. Tests: tests/script/program_structure_test.cpp, tests/script/script_errors_test.cpp,
// tests/e2e/cases_escapes.py.
#include <cstdio>
#include <cstring>

#include "script/byte_escapes.h"
#include "script/command_arguments.h"
#include "script/script_compiler.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {

namespace {

void add_byte(GrowBuffer* buffer, unsigned char b) {
  buffer_append(buffer, &b, 1);
}

// Why a delimited text ended.
enum class Stop { DELIMITER, NEWLINE, END };

// Reads the inside of a collating element, class or equivalence class "[." "[:" "[=" up to the
// ']' that follows the opener again; true when it was found (and added), false at the end of the
// line or the chunk. The opener itself has been added.
bool copy_bracket_class(ScriptReader& reader, GrowBuffer* buffer, ScriptChar opener) {
  ScriptChar previous = opener;
  for (;;) {
    ScriptChar c = script_getc(reader);
    if (c == SCRIPT_END) return false;
    if (c == '\n') {
      savchar(reader, c);
      return false;
    }
    if (c == ']' && previous == opener) {
      add_byte(buffer, ']');
      return true;
    }
    append_script_char(reader, buffer, c);
    previous = c;
  }
}

// Members given by escapes that cannot stand where they were written, added before the ']'.
struct Deferred {
  bool open_bracket = false;  // '[' before '.', ':' or '=' would open a class
  bool caret = false;         // '^' first in the list would negate it
  bool dash = false;          // '-' between two members would make a range
};

// Adds `byte`, given by an escape, to the list of the bracket expression that starts at offset
// `list_start` of `buffer`, as a member (or a range end after a written '-'); `next` is the
// character that follows the escape. A ']' goes to the front of the list, where it is a member.
void add_member_byte(ScriptReader& reader, GrowBuffer* buffer, unsigned char byte,
                     std::size_t list_start, ScriptChar next, bool* bracket_first,
                     Deferred* deferred) {
  if (byte == 0) script_error(reader, SE_NUL_IN_REGEX);
  std::size_t length = buffer_length(buffer);
  const unsigned char* data = buffer_data(buffer);
  bool after_range_dash = length > list_start + 1 && data[length - 1] == '-';
  if (byte == ']') {
    if (*bracket_first) return;
    *bracket_first = true;
    if (length == list_start) {
      add_byte(buffer, ']');
      return;
    }
    unsigned char* first = buffer_data(buffer) + list_start;
    if (*first == '-') {
      // "]-" at the front would open a range: the '-' goes to the end instead.
      *first = ']';
      deferred->dash = true;
      return;
    }
    // Moved to the front: the bytes of the list go up by one.
    add_byte(buffer, ']');
    unsigned char* p = buffer_data(buffer) + list_start;
    std::memmove(p + 1, p, length - list_start);
    *p = ']';
    return;
  }
  if (byte == '-' && !after_range_dash) {
    deferred->dash = true;
    return;
  }
  if (byte == '^' && length == list_start) {
    deferred->caret = true;
    return;
  }
  if (byte == '[' && (next == '.' || next == ':' || next == '=')) {
    deferred->open_bracket = true;
    return;
  }
  add_byte(buffer, byte);
}

// Adds the deferred members before the closing ']': '[', '^', then '-' last, where it is a member.
// Into an empty list '-' goes first (a member there too) so that '^' is never first; a list of
// nothing but '^' cannot be written as a bracket expression and becomes "\^" ("[^^]" when negated);
// true in that case only, when the caller must add no ']'.
bool finish_members(GrowBuffer* buffer, std::size_t list_start, bool negated, bool bracket_first,
                    const Deferred& deferred) {
  bool empty = buffer_length(buffer) == list_start && !bracket_first;
  if (empty && deferred.caret && !deferred.open_bracket && !deferred.dash && !negated) {
    unsigned char* p = buffer_data(buffer) + list_start - 1;  // the '['
    *p = '\\';
    add_byte(buffer, '^');
    return true;
  }
  if (empty && deferred.dash) add_byte(buffer, '-');
  if (deferred.open_bracket) add_byte(buffer, '[');
  if (deferred.caret) add_byte(buffer, '^');
  if (!empty && deferred.dash) add_byte(buffer, '-');
  return false;
}

// The three kinds of delimited text; each keeps a byte given by an escape literal in its own way.
enum class TextKind { PATTERN, REPLACEMENT, Y_STRING };

// Adds what the escape "\" + `c` (not the delimiter) stands for in a text of `kind`, when it is
// one of the escapes read here; false, with nothing read or added, otherwise. In a pattern \s and
// \S become bracket expressions and a byte becomes a literal of the syntax in force; in a
// replacement \n is a newline, and a backslash or '&' given by an escape keeps a backslash before
// it so that it stays literal; in a y string \n is a newline and \\ one backslash.
bool add_escape(ScriptReader& reader, GrowBuffer* buffer, ScriptChar c, TextKind kind) {
  if (!typed_escapes_on()) return false;
  if (kind == TextKind::PATTERN && (c == 's' || c == 'S')) {
    add_byte(buffer, '[');
    if (c == 'S') add_byte(buffer, '^');
    buffer_append(buffer, WHITE_SPACE_BYTES, sizeof WHITE_SPACE_BYTES - 1);
    add_byte(buffer, ']');
    return true;
  }
  if (kind != TextKind::PATTERN && c == 'n') {
    add_byte(buffer, '\n');
    return true;
  }
  if (kind == TextKind::Y_STRING && c == '\\') {
    add_byte(buffer, '\\');
    return true;
  }
  int byte = read_byte_escape(reader, c);
  if (byte < 0) return false;
  unsigned char b = static_cast<unsigned char>(byte);
  if (kind == TextKind::PATTERN) {
    append_pattern_byte(reader, buffer, b);
  } else {
    if (kind == TextKind::REPLACEMENT && (b == '\\' || b == '&')) add_byte(buffer, '\\');
    add_byte(buffer, b);
  }
  return true;
}

}  // namespace

ScriptChar copy_bracket(ScriptReader& reader, GrowBuffer* buffer, bool* became_literal) {
  *became_literal = false;
  ScriptChar c = script_getc(reader);
  bool negated = c == '^';
  if (negated) {
    add_byte(buffer, '^');
    c = script_getc(reader);
  }
  const std::size_t list_start = buffer_length(buffer);
  bool bracket_first = c == ']';
  if (bracket_first) {  // a ']' first in the list is a member
    add_byte(buffer, ']');
    c = script_getc(reader);
  }
  // Bytes given by escapes that would be operators where they stand: put in at the end.
  Deferred deferred;
  while (c != SCRIPT_END && c != '\n' && c != ']') {
    if (c == '[') {
      add_byte(buffer, '[');
      c = script_getc(reader);
      if (c == '.' || c == ':' || c == '=') {
        add_byte(buffer, static_cast<unsigned char>(c));
        if (!copy_bracket_class(reader, buffer, c)) return SCRIPT_END;
        c = script_getc(reader);
      }
      continue;  // c is not added yet
    }
    if (c == '\\') {
      c = script_getc(reader);
      if (c == SCRIPT_END) return SCRIPT_END;
      if (c == 'n' || c == '\n') {
        add_byte(buffer, '\n');
        c = script_getc(reader);
        continue;
      }
      if (c == 's' && typed_escapes_on()) {
        buffer_append(buffer, WHITE_SPACE_BYTES, sizeof WHITE_SPACE_BYTES - 1);
        c = script_getc(reader);
        continue;
      }
      int byte = read_byte_escape(reader, c);
      if (byte >= 0) {
        c = script_getc(reader);
        add_member_byte(reader, buffer, static_cast<unsigned char>(byte), list_start, c,
                        &bracket_first, &deferred);
        continue;
      }
      // The backslash does not protect what follows: a ']' still closes the expression.
      add_byte(buffer, '\\');
      continue;
    }
    append_script_char(reader, buffer, c);
    c = script_getc(reader);
  }
  if (c == '\n') {
    // Given back so that the error about the unterminated text is reported on this line, as it
    // is for a text that ends at a newline outside brackets.
    savchar(reader, c);
    return SCRIPT_END;
  }
  if (c == ']')
    *became_literal = finish_members(buffer, list_start, negated, bracket_first, deferred);
  return c;
}

GrowBuffer* read_delimited(ScriptReader& reader, ScriptChar delimiter, bool regex_mode,
                           bool keep_escaped_delimiter) {
  const TextKind kind = regex_mode               ? TextKind::PATTERN
                        : keep_escaped_delimiter ? TextKind::REPLACEMENT
                                                 : TextKind::Y_STRING;
  GrowBuffer* buffer = buffer_new();
  Stop stop;
  for (;;) {
    ScriptChar c = script_getc(reader);
    if (c == SCRIPT_END) {
      stop = Stop::END;
      break;
    }
    if (c == delimiter) {
      stop = Stop::DELIMITER;
      break;
    }
    if (c == '\n') {
      stop = Stop::NEWLINE;
      break;
    }
    if (c == '\\') {
      c = script_getc(reader);
      if (c == SCRIPT_END) {
        stop = Stop::END;
        break;
      }
      if ((c == 'n' && regex_mode) || c == '\n') {
        add_byte(buffer, '\n');
      } else if (c == delimiter) {
        if (!keep_escaped_delimiter) {
          append_script_char(reader, buffer, c);
        } else {
          add_byte(buffer, '\\');
          append_script_char(reader, buffer, c);
        }
      } else if (!add_escape(reader, buffer, c, kind)) {
        add_byte(buffer, '\\');
        append_script_char(reader, buffer, c);
      }
      continue;
    }
    if (c == '[' && regex_mode) {
      add_byte(buffer, '[');
      bool became_literal = false;
      if (copy_bracket(reader, buffer, &became_literal) != ']') {
        stop = Stop::END;
        break;
      }
      if (!became_literal) add_byte(buffer, ']');
      continue;
    }
    append_script_char(reader, buffer, c);
  }
  if (stop == Stop::DELIMITER) return buffer;
  if (stop == Stop::NEWLINE) savchar(reader, '\n');
  if (regex_mode && regex_check_mode) {
    add_byte(buffer, 0);
    report_bad_regexp(reinterpret_cast<const char*>(buffer_data(buffer)));
  }
  buffer_free(buffer);
  return nullptr;
}

}  // namespace varn
