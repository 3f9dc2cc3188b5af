// read_delimited and copy_bracket: the delimited texts of addresses, s and y, with the bracket
// expressions of regular expressions copied whole. Tests: tests/script/program_structure_test.cpp
// and tests/script/script_errors_test.cpp.
#include <cstdio>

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
bool copy_bracket_class(GrowBuffer* buffer, ScriptChar opener) {
  ScriptChar previous = opener;
  for (;;) {
    ScriptChar c = script_getc();
    if (c == SCRIPT_END) return false;
    if (c == '\n') {
      savchar(c);
      return false;
    }
    if (c == ']' && previous == opener) {
      add_byte(buffer, ']');
      return true;
    }
    append_script_char(buffer, c);
    previous = c;
  }
}

}  // namespace

ScriptChar copy_bracket(GrowBuffer* buffer) {
  ScriptChar c = script_getc();
  if (c == '^') {
    add_byte(buffer, '^');
    c = script_getc();
  }
  if (c == ']') {  // a ']' first in the list is a member
    add_byte(buffer, ']');
    c = script_getc();
  }
  while (c != SCRIPT_END && c != '\n' && c != ']') {
    if (c == '[') {
      add_byte(buffer, '[');
      c = script_getc();
      if (c == '.' || c == ':' || c == '=') {
        add_byte(buffer, static_cast<unsigned char>(c));
        if (!copy_bracket_class(buffer, c)) return SCRIPT_END;
        c = script_getc();
      }
      continue;  // c is not added yet
    }
    if (c == '\\') {
      c = script_getc();
      if (c == SCRIPT_END) return SCRIPT_END;
      if (c == 'n' || c == '\n') {
        add_byte(buffer, '\n');
        c = script_getc();
        continue;
      }
      // The backslash does not protect what follows: a ']' still closes the expression.
      add_byte(buffer, '\\');
      continue;
    }
    append_script_char(buffer, c);
    c = script_getc();
  }
  if (c == '\n') {
    // Given back so that the error about the unterminated text is reported on this line, as it
    // is for a text that ends at a newline outside brackets.
    savchar(c);
    return SCRIPT_END;
  }
  return c;
}

GrowBuffer* read_delimited(ScriptChar delimiter, bool regex_mode, bool keep_escaped_delimiter) {
  GrowBuffer* buffer = buffer_new();
  Stop stop;
  for (;;) {
    ScriptChar c = script_getc();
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
      c = script_getc();
      if (c == SCRIPT_END) {
        stop = Stop::END;
        break;
      }
      if ((c == 'n' && regex_mode) || c == '\n') {
        add_byte(buffer, '\n');
      } else if (c == delimiter && !keep_escaped_delimiter) {
        append_script_char(buffer, c);
      } else {
        add_byte(buffer, '\\');
        append_script_char(buffer, c);
      }
      continue;
    }
    if (c == '[' && regex_mode) {
      add_byte(buffer, '[');
      if (copy_bracket(buffer) != ']') {
        stop = Stop::END;
        break;
      }
      add_byte(buffer, ']');
      continue;
    }
    append_script_char(buffer, c);
  }
  if (stop == Stop::DELIMITER) return buffer;
  if (stop == Stop::NEWLINE) savchar('\n');
  if (regex_mode && regex_check_mode) {
    add_byte(buffer, 0);
    report_bad_regexp(reinterpret_cast<const char*>(buffer_data(buffer)));
  }
  buffer_free(buffer);
  return nullptr;
}

}  // namespace varn
