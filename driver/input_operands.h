// Finding the input-file operands of a command line before any option is acted on, so that the
// script compiler can refuse a w file that is also an input. Implemented in
// driver/input_operands.cpp; tests: tests/driver/input_operands_test.cpp.
#pragma once

namespace varn {

// Scans a copy of `argv[0..argc)` with the program's option table, silently and without acting on
// any option, and returns the operands that name input files: all of them when an -e or -f option
// (or a long form) is present, all but the first (the script) otherwise. The list ends with a null
// entry and lives for the run; `argv` is not changed. A command line with a bad option gives the
// operands found so far (the real scan reports it and ends the run before any input is read).
const char* const* input_operands(int argc, char** argv);

}  // namespace varn
