// prescan_command_line: a silent scan of a copy of the argument vector
// (driver/command_line_prescan.h).
#include "driver/command_line_prescan.h"

#include <cstring>

#include "driver/option_parser.h"
#include "driver/option_table.h"
#include "support/checked_memory.h"

namespace varn {

namespace {

// The copy of the argument vector that the operands are returned from, kept for the run and held
// here so that the block stays reachable. The entry point calls prescan_command_line once.
char** operand_copy = nullptr;

}  // namespace

CommandLinePrescan prescan_command_line(int argc, char** argv) {
  // The parser reorders the element pointers it is given, so it gets a copy; the copy is the list
  // returned, so it is kept for the run.
  char** copy =
      static_cast<char**>(alloc_checked((static_cast<std::size_t>(argc) + 1) * sizeof(char*)));
  operand_copy = copy;
  std::memcpy(copy, argv, static_cast<std::size_t>(argc) * sizeof(char*));
  copy[argc] = nullptr;
  CommandLinePrescan found;
  OptionScan scan;
  scan.report_option_errors = 0;
  bool have_script = false;
  for (;;) {
    int option =
        next_option_step(scan, argc, copy, SHORT_OPTIONS, long_option_table, nullptr, false);
    if (option == -1) break;
    if (option == 'e' || option == 'f') have_script = true;
    if (option == LONG_SANDBOX) found.sandbox = true;
    if (option == LONG_POSIX) found.posix = true;
    if (option == 'E') found.extended = true;
    if (option == 'b') found.binary = true;
  }
  int first = scan.next_arg_index;
  if (!have_script && first < argc) ++first;
  if (first > argc) first = argc;
  found.inputs = copy + first;
  return found;
}

}  // namespace varn
