// Every exit status of the run, in one place; the end-to-end suite checks that each is reached
// (tests/e2e/check_diagnostic_tables.py).
#pragma once

namespace varn {

constexpr int EXIT_OK = 0;             // the run ended normally, --help, --version
constexpr int EXIT_SCRIPT_ERROR = 1;   // an error in the script (script_error, "bad regexp: ...")
constexpr int EXIT_CMDLINE_FATAL = 1;  // memory exhausted while the DOS command line is expanded
constexpr int EXIT_INPUT_MISSING = 2;  // the run ended normally but an input could not be read
constexpr int EXIT_FATAL = 4;          // a usage error or any fatal_error

}  // namespace varn
