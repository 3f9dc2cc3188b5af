// The silent scan of the command line made before any option is acted on: the options that hold
// for the whole script, also for chunks given before them, and the operands that name input files
// (so that the script compiler can refuse a w file that is also an input). Implemented in
// driver/command_line_prescan.cpp; tests: tests/driver/command_line_prescan_test.cpp.
#pragma once

namespace varn {

// What the scan found.
struct CommandLinePrescan {
  bool sandbox = false;   // --sandbox
  bool posix = false;     // --posix
  bool extended = false;  // -E, --regexp-extended
  bool binary = false;    // -b, --binary
  // The operands that name input files: all of them when an -e or -f option (or a long form) is
  // present, all but the first (the script) otherwise. Ends with a null entry; lives for the run.
  const char* const* inputs = nullptr;
};

// Scans a copy of `argv[0..argc)` with the program's option table, silently and without acting on
// any option; `argv` is not changed. A command line with a bad option gives what was found so far
// (the real scan reports it and ends the run before any input is read).
CommandLinePrescan prescan_command_line(int argc, char** argv);

}  // namespace varn
