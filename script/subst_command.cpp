// The arguments of s: delimiter, pattern, replacement and flags, compiled into SubstArgs.
// Tests: tests/script/program_structure_test.cpp, tests/script/script_errors_test.cpp.
#include "script/command_arguments.h"
#include "support/checked_memory.h"

namespace varn {

void parse_s_command(ScriptCommand* command) {
  ScriptChar delimiter = script_getc();  // whatever follows the letter
  GrowBuffer* pattern = read_delimited(delimiter, true, true);
  if (pattern == nullptr) script_error("Unterminated `s' command");
  GrowBuffer* replacement = read_delimited(delimiter, false, true);
  if (replacement == nullptr) script_error("Unterminated `s' command");

  SubstArgs* args = static_cast<SubstArgs*>(alloc_checked(sizeof(SubstArgs)));
  args->regex = nullptr;
  args->replacement_length = buffer_length(replacement);
  args->replacement = static_cast<unsigned char*>(
      memdup_checked(buffer_data(replacement), buffer_length(replacement)));
  buffer_free(replacement);
  command->arg.subst = args;

  bool ignore_case = parse_s_flags(args);
  args->regex = build_regex(pattern, ignore_case, false);
  buffer_free(pattern);
}

bool parse_s_flags(SubstArgs* args) {
  args->global = false;
  args->print = false;
  args->occurrence = 0;
  args->write_stream = nullptr;
  bool ignore_case = false;
  for (;;) {
    ScriptChar c = script_getc_nonblank();
    if (c == '\n' || c == ';' || c == SCRIPT_END) return ignore_case;
    if (c >= '0' && c <= '9') {
      if (args->occurrence != 0) script_error("multiple number options to 's' command");
      args->occurrence = script_read_number(c);
      if (args->occurrence == 0) script_error("number option to 's' command may not be zero");
    } else if (c == 'I' || c == 'i') {
      ignore_case = true;
    } else if (c == 'g') {
      args->global = true;
    } else if (c == 'p') {
      args->print = true;
    } else if (c == 'w') {
      read_file_argument(false, nullptr, &args->write_stream);
      return ignore_case;
    } else {
      script_error("Unknown option to 's'");
    }
  }
}

}  // namespace varn
