// Process-wide run settings, set while the command line is read and read by the compiler and the
// executor. Defined in support/run_settings.cpp.
#pragma once

namespace varn {

extern const char* program_name;  // opens every diagnostic; "varn" until the entry point sets it
extern bool autoprint_off;        // -n, --quiet, --silent, or a first script line "#n"
extern bool extended_regex;       // -r / --rxtest: extended regular-expression syntax
extern bool regex_check_mode;     // -r / --rxtest: a bad regex prints "bad regexp: ..." on stdout
extern bool strict_posix;         // POSIXLY_CORRECT is present in the environment
extern bool posix_mode;    // --posix: the extensions off (escapes, added commands and syntax)
extern bool sandbox_mode;  // --sandbox: e, r, w, R, W and s///e, s///w refused at compile time
extern bool debug_mode;    // --debug: show the program, then each command as it runs

}  // namespace varn
