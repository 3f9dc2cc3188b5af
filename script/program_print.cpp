// append_command_text and append_program_text: the canonical script text of compiled commands.
// Tests: tests/e2e/cases_extensions.py (the --debug rows).
#include "script/program_print.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "charset/ctype.h"
#include "script/block_walk.h"

namespace varn {
namespace {

void add(GrowBuffer* out, const char* text) {
  buffer_append(out, text, std::strlen(text));
}

void add_char(GrowBuffer* out, char c) {
  buffer_append(out, &c, 1);
}

void add_number(GrowBuffer* out, std::uint64_t n) {
  char digits[24];  // 20 digits hold any 64-bit value
  std::snprintf(digits, sizeof digits, "%" PRIu64, n);
  add(out, digits);
}

// A pattern as written between its delimiters; a newline (from \n or a backslash-newline) shows
// as \n so the command stays on one line.
void add_pattern(GrowBuffer* out, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n') {
      add(out, "\\n");
    } else {
      add_char(out, *p);
    }
  }
}

void add_regex_flags(GrowBuffer* out, std::uint8_t flags) {
  if ((flags & RF_ICASE) != 0) add_char(out, 'I');
  if ((flags & RF_MULTILINE) != 0) add_char(out, 'M');
}

void add_address(GrowBuffer* out, const AddressSpec& a) {
  switch (a.kind) {
    case AK_NONE:
      return;
    case AK_LINE:
      add_number(out, a.value);
      return;
    case AK_STEP:
      add_number(out, a.first);
      add_char(out, '~');
      add_number(out, a.value);
      return;
    case AK_LAST:
      add_char(out, '$');
      return;
    case AK_REGEX: {
      unsigned char d[MB_MAX_CHAR_BYTES];
      std::size_t n = static_cast<std::size_t>(mb_store(d, static_cast<CharCode>(a.delimiter)) - d);
      if (a.delimiter != '/') add_char(out, '\\');
      buffer_append(out, d, n);
      add_pattern(out, a.source);
      buffer_append(out, d, n);
      add_regex_flags(out, a.regex_flags);
      return;
    }
    case AK_PLUS:
      add_char(out, '+');
      add_number(out, a.value);
      return;
    case AK_MULTIPLE:
      add_char(out, '~');
      add_number(out, a.value);
      return;
  }
}

// A text of a, i or c, or a replacement: bytes as they are, except that a newline inside it is
// written as a backslash-newline (a text's own final newline is left out).
void add_text(GrowBuffer* out, const unsigned char* text, std::size_t length, bool drop_final) {
  if (drop_final && length > 0 && text[length - 1] == '\n') length -= 1;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '\n') add_char(out, '\\');
    add_char(out, static_cast<char>(text[i]));
  }
}

// One character of a y string: the delimiter, a backslash and a newline get a backslash.
void add_y_char(GrowBuffer* out, CharCode code) {
  if (code == '/' || code == '\\' || code == '\n') add_char(out, '\\');
  unsigned char bytes[MB_MAX_CHAR_BYTES];
  buffer_append(out, bytes, static_cast<std::size_t>(mb_store(bytes, code) - bytes));
}

void add_y(GrowBuffer* out, const TransTable& t) {
  add_char(out, '/');
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass writes the sources, the second their targets, in the same order.
    for (CharCode from = 0; from < 256; ++from) {
      if (t.codes[from] != from) add_y_char(out, pass == 0 ? from : t.codes[from]);
    }
    for (std::size_t k = 0; k < t.pair_count; ++k) {
      add_y_char(out, t.codes[256 + 2 * k + static_cast<std::size_t>(pass)]);
    }
    add_char(out, '/');
  }
}

void add_s(GrowBuffer* out, const SubstArgs& s) {
  unsigned char d[MB_MAX_CHAR_BYTES];
  std::size_t n = static_cast<std::size_t>(mb_store(d, static_cast<CharCode>(s.delimiter)) - d);
  buffer_append(out, d, n);
  add_pattern(out, s.pattern_source);
  buffer_append(out, d, n);
  add_text(out, s.replacement, s.replacement_length, false);
  buffer_append(out, d, n);
  if (s.global) add_char(out, 'g');
  if (s.occurrence != 0) add_number(out, s.occurrence);
  if (s.print) add_char(out, 'p');
  add_regex_flags(out, s.regex_flags);
  if (s.evaluate) add_char(out, 'e');
  if (s.write_name != nullptr) {
    add(out, "w ");
    add(out, s.write_name);
  }
}

}  // namespace

void append_command_text(GrowBuffer* out, const ScriptCommand& command) {
  add_address(out, command.from_addr);
  if (command.to_addr.kind != AK_NONE) {
    add_char(out, ',');
    add_address(out, command.to_addr);
  }
  if (command.negated) add_char(out, '!');
  add_char(out, command.letter);
  const CommandArg& arg = command.arg;
  switch (command.letter) {
    case 'a':
    case 'i':
    case 'c':
      add(out, "\\\n");
      add_text(out, arg.text.text, arg.text.length, true);
      break;
    case ':':
    case 'b':
    case 't':
    case 'T':
      if (arg.label != nullptr && arg.label[0] != '\0') {
        if (command.letter != ':') add_char(out, ' ');
        add(out, arg.label);
      }
      break;
    case 'r':
    case 'R':
    case 'w':
    case 'W':
      add_char(out, ' ');
      add(out, arg.file_name);
      break;
    case 'e':
      if (arg.command != nullptr) {
        add_char(out, ' ');
        add(out, arg.command);
      }
      break;
    case 'q':
    case 'Q':
      if (arg.exit_status >= 0) add_number(out, static_cast<std::uint64_t>(arg.exit_status));
      break;
    case 's':
      add_s(out, *arg.subst);
      break;
    case 'y':
      add_y(out, *arg.trans);
      break;
    default:
      break;
  }
}

void append_program_text(GrowBuffer* out, const CommandBlock& top, std::size_t indent,
                         ProgramTextSink flush, void* context) {
  static const char SPACES[] = "                                                                ";
  constexpr std::size_t SPACE_RUN = sizeof SPACES - 1;
  walk_commands(top, [&](const ScriptCommand& command, const CommandBlock&, std::size_t depth) {
    // A `}` is written at the depth of its `{`.
    const std::size_t block_indent = indent + 2 * depth;
    std::size_t spaces =
        command.letter == '}' && block_indent >= 2 ? block_indent - 2 : block_indent;
    while (spaces > 0) {
      const std::size_t run = spaces < SPACE_RUN ? spaces : SPACE_RUN;
      buffer_append(out, SPACES, run);
      spaces -= run;
    }
    append_command_text(out, command);
    add_char(out, '\n');
    if (flush != nullptr && buffer_length(out) >= PROGRAM_TEXT_FLUSH) flush(out, context);
    return true;
  });
}

}  // namespace varn
