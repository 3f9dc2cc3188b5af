// Process-wide run settings, set while the command line is read and read by the compiler and the
// executor. Defined in support/run_settings.cpp.
#pragma once

#include <cstddef>

namespace varn {

extern const char* program_name;  // opens every diagnostic; "varn" until the entry point sets it
extern bool autoprint_off;        // -n, --quiet, --silent, or a first script line "#n"
extern bool extended_regex;       // -r / --rxtest / -E: extended regular-expression syntax
extern bool regex_check_mode;     // -r / --rxtest: a bad regex prints "bad regexp: ..." on stdout
extern bool strict_posix;         // POSIXLY_CORRECT is present in the environment
extern bool posix_mode;    // --posix: the extensions off (escapes, added commands and syntax)
extern bool sandbox_mode;  // --sandbox: e, r, w, R, W and s///e, s///w refused at compile time
extern bool debug_mode;    // --debug: show the program, then each command as it runs

// Settings of the executor, from the options of the same names.
extern bool separate_files;          // -s, --separate (and -i): line numbers and `$` per input file
extern bool null_data;               // -z, --null-data: a NUL byte, not a newline, ends each line
extern bool unbuffered;              // -u, --unbuffered: each line is read and answered at once
extern bool in_place;                // -i, --in-place: each input file is replaced by its output
extern const char* in_place_suffix;  // -iSUFFIX: the backup name rule, or null for no backup
extern std::size_t list_line_length;  // -l N, --line-length=N: width of `l` lines; 0: no wrapping
extern std::size_t job_count;  // -j N, --jobs=N: threads for a line-local script; 0: one per core

}  // namespace varn
