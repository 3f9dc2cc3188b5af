// The arguments of s: delimiter, pattern, replacement and flags, compiled into SubstArgs.
// Tests: tests/script/program_structure_test.cpp, tests/script/script_errors_test.cpp.
#include <cstring>

#include "charset/ctype.h"
#include "script/byte_escapes.h"
#include "script/command_arguments.h"
#include "support/checked_memory.h"
#include "support/run_settings.h"

namespace varn {

namespace {

// Whether the replacement text holds one of the case escapes \U \L \u \l \E. Multi-byte
// characters are passed over whole, so a trailing byte equal to a backslash starts nothing.
bool has_case_escape(const unsigned char* text, std::size_t length) {
  for (std::size_t i = 0; i < length;) {
    unsigned char b = text[i];
    if (mb_trail_table[b] != 0) {
      i += mb_char_length(b);
    } else if (b == '\\' && i + 1 < length) {
      if (std::strchr("ULulE", text[i + 1]) != nullptr && text[i + 1] != 0) return true;
      i += 1 + mb_char_length(text[i + 1]);
    } else {
      i += 1;
    }
  }
  return false;
}

}  // namespace

void parse_s_command(ScriptCompiler& compiler, ScriptCommand* command) {
  ScriptChar delimiter = script_getc(compiler.reader);  // whatever follows the letter
  GrowBuffer* pattern = read_delimited(compiler.reader, delimiter, true, true);
  if (pattern == nullptr) script_error(compiler.reader, SE_UNTERMINATED_S);
  GrowBuffer* replacement = read_delimited(compiler.reader, delimiter, false, true);
  if (replacement == nullptr) script_error(compiler.reader, SE_UNTERMINATED_S);

  SubstArgs* args = static_cast<SubstArgs*>(alloc_checked(sizeof(SubstArgs)));
  args->regex = nullptr;
  args->delimiter = delimiter;
  args->pattern_source = nullptr;
  args->replacement_length = buffer_length(replacement);
  args->replacement = static_cast<unsigned char*>(
      memdup_checked(buffer_data(replacement), buffer_length(replacement)));
  args->case_conversion =
      typed_escapes_on() && has_case_escape(args->replacement, args->replacement_length);
  buffer_free(replacement);
  command->arg.subst = args;

  parse_s_flags(compiler, args);
  args->regex = build_regex(compiler, pattern, (args->regex_flags & RF_ICASE) != 0, false,
                            (args->regex_flags & RF_MULTILINE) != 0);
  // The text as written, for --debug; a compiled non-empty text has gained a 0 byte.
  std::size_t pattern_length = buffer_length(pattern);
  args->pattern_source = static_cast<char*>(alloc_checked(pattern_length + 1));
  if (pattern_length != 0) std::memcpy(args->pattern_source, buffer_data(pattern), pattern_length);
  args->pattern_source[pattern_length] = '\0';
  buffer_free(pattern);
}

void parse_s_flags(ScriptCompiler& compiler, SubstArgs* args) {
  args->global = false;
  args->print = false;
  args->evaluate = false;
  args->occurrence = 0;
  args->write_stream = nullptr;
  args->write_name = nullptr;
  args->regex_flags = 0;
  for (;;) {
    ScriptChar c = script_getc_nonblank(compiler.reader);
    if (c == '\n' || c == ';' || c == SCRIPT_END) return;
    if (c >= '0' && c <= '9') {
      if (args->occurrence != 0) script_error(compiler.reader, SE_S_MULTIPLE_NUMBERS);
      args->occurrence = script_read_number(compiler.reader, c);
      if (args->occurrence == 0) script_error(compiler.reader, SE_S_ZERO_NUMBER);
    } else if (c == 'I' || c == 'i') {
      args->regex_flags |= RF_ICASE;
    } else if (c == 'g') {
      args->global = true;
    } else if (c == 'p') {
      args->print = true;
    } else if (c == 'w') {
      if (sandbox_mode) script_error(compiler.reader, SE_SANDBOX_REFUSED);
      read_file_argument(compiler, false, &args->write_name, &args->write_stream);
      return;
    } else if (posix_mode) {
      script_error(compiler.reader, SE_UNKNOWN_S_OPTION);
    } else if (c == 'M' || c == 'm') {
      args->regex_flags |= RF_MULTILINE;
    } else if (c == 'e') {
      if (sandbox_mode) script_error(compiler.reader, SE_SANDBOX_REFUSED);
      args->evaluate = true;
    } else if (c == '}' || c == '#') {
      // Read again as the next command: a block's end or a comment.
      savchar(compiler.reader, c);
      return;
    } else {
      script_error(compiler.reader, SE_UNKNOWN_S_OPTION);
    }
  }
}

}  // namespace varn
