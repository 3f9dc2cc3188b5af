// The program's options as data (short option string, long-option table), the usage and version
// texts, and the character-set keywords. Tests: tests/driver/option_table_test.cpp.
#pragma once

#include "driver/option_parser.h"
#include "support/exit_status.h"

namespace varn {

// Codes of the long options that have no short form besides 'T' (--ctype).
constexpr int LONG_POSIX = 0x100;    // --posix
constexpr int LONG_SANDBOX = 0x101;  // --sandbox
constexpr int LONG_DEBUG = 0x102;    // --debug

// Short options: -e, -f, -W, -l and -j take an argument; -i takes an optional one, attached.
extern const char* const SHORT_OPTIONS;

// The long options, ended by an entry with a null name. `store_to` is null throughout, so the
// parser returns the code; 'T' (--ctype) and LONG_POSIX (--posix) have no short form.
extern const LongOptionSpec long_option_table[];

// The fixed name of the program, used in the bug-report line whatever it was called.
extern const char* const PROGRAM_WORD;

// Writes the usage text (with program_name) to standard output when `status` is 0, else to
// standard error, and ends the run with `status`. Never returns.
[[noreturn]] void show_usage(int status);

// Writes the version text to standard output and ends the run with status 0.
[[noreturn]] void show_version();

// The character set named by `keyword` ("ASCII", "EUC", "SJIS", "UTF8", whole and without regard
// to ASCII case): its CtypeKind value 0..3, or -1 when it names none.
int ctype_keyword_kind(const char* keyword);

// Whether the argument of -W begins with "ctype=" (without regard to ASCII case); when it does,
// `keyword` receives the text after those 6 characters.
bool split_ctype_argument(const char* argument, const char** keyword);

}  // namespace varn
