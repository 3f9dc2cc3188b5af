// The option table, the usage and version texts, and the character-set keywords.
// Tests: tests/driver/option_table_test.cpp and tests/e2e/cases_driver.py.
#include "driver/option_table.h"

#include <cstdio>

#include "support/checked_io.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {

const char* const SHORT_OPTIONS = "hnrVe:f:W:i::sEzul:bj:";

const LongOptionSpec long_option_table[] = {
    {"rxtest", ARG_NONE, nullptr, 'r'},          // same as -r
    {"expression", ARG_REQUIRED, nullptr, 'e'},  // same as -e
    {"file", ARG_REQUIRED, nullptr, 'f'},        // same as -f
    {"quiet", ARG_NONE, nullptr, 'n'},           // same as -n
    {"silent", ARG_NONE, nullptr, 'n'},          // same as -n
    {"version", ARG_NONE, nullptr, 'V'},         // same as -V
    {"help", ARG_NONE, nullptr, 'h'},            // same as -h
    {"ctype", ARG_REQUIRED, nullptr, 'T'},       // same as -W ctype=
    // The options added since; each is looked up only when no option above begins with the name.
    {"sandbox", ARG_NONE, nullptr, LONG_SANDBOX, true},  // no short form
    {"debug", ARG_NONE, nullptr, LONG_DEBUG, true},      // no short form
    {"in-place", ARG_OPTIONAL, nullptr, 'i', true},      // same as -i
    {"separate", ARG_NONE, nullptr, 's', true},          // same as -s
    {"null-data", ARG_NONE, nullptr, 'z', true},         // same as -z
    {"unbuffered", ARG_NONE, nullptr, 'u', true},        // same as -u
    {"regexp-extended", ARG_NONE, nullptr, 'E', true},   // same as -E
    {"line-length", ARG_REQUIRED, nullptr, 'l', true},   // same as -l
    {"posix", ARG_NONE, nullptr, LONG_POSIX, true},      // no short form
    {"binary", ARG_NONE, nullptr, 'b', true},            // same as -b
    {"jobs", ARG_REQUIRED, nullptr, 'j', true},          // same as -j
    {nullptr, ARG_NONE, nullptr, 0},
};

const char* const PROGRAM_WORD = "varn";

namespace {

const char* const BUG_ADDRESS = "bug-varn@example.org";
const char* const MB_BUG_ADDRESS = "varn-multibyte@example.net";

const char* const USAGE_FORMAT =
    "Usage: %s [OPTION]... {script-only-if-no-other-script} [input-file]...\n\n"
    "  -n, --quiet, --silent\n"
    "                 suppress automatic printing of pattern space\n"
    "  -e script, --expression=script\n"
    "                 add the script to the commands to be executed\n"
    "  -f script-file, --file=script-file\n"
    "                 add the contents of script-file to the commands to be executed\n"
    "      --help     display this help and exit\n"
    "  -V, --version  output version information and exit\n"
    "  -W ctype=character-set, --ctype=character-set\n"
    "                 specify the character set\n"
    "                 character-set is ASCII, EUC, SJIS, or UTF8\n"
    "                 default: the codeset of LC_ALL, LC_CTYPE or LANG, else SJIS\n"
    "                 (on Windows: that of the ANSI code page)\n"
    "  -i[SUFFIX], --in-place[=SUFFIX]\n"
    "                 edit files in place; keep a backup named by SUFFIX\n"
    "  -s, --separate\n"
    "                 count lines and find the last line in each file on its own\n"
    "  -z, --null-data\n"
    "                 lines end with a NUL byte instead of a newline\n"
    "  -u, --unbuffered\n"
    "                 take each input line as it arrives and write its output at once\n"
    "  -E, --regexp-extended\n"
    "                 read the regular expressions of the script in extended syntax\n"
    "  -l N, --line-length=N\n"
    "                 wrap the lines of the `l' listing at N characters (0: never)\n"
    "      --posix    turn off the extensions of the script language\n"
    "      --sandbox  refuse e, r, w, R, W and the s flags e and w in the script\n"
    "      --debug    show the program, then each command as it runs\n"
    "  -b, --binary   open files and standard streams in binary mode (Windows;\n"
    "                 no effect elsewhere)\n"
    "  -j N, --jobs=N\n"
    "                 edit on N threads when each line is edited on its own\n"
    "                 (0: one per core)\n\n"
    "If no -e, --expression, -f, or --file option is given, then the first\n"
    "non-option argument is taken as the varn script to interpret.  All\n"
    "remaining arguments are names of input files; if no input files are\n"
    "specified, then the standard input is read.\n\n"
    "E-mail bug reports to: %s .\n"
    "Be sure to include the word ``%s'' somewhere in the ``Subject:'' field.\n"
    "\nReport multi-byte extension version bugs to: %s .\n";

const char* const VERSION_FORMAT =
    "ZEK %s version %s + multi-byte extension %s\n\n"
    "Copyright (C) 2026 The varn authors.\n"
    "This program is distributed in the hope that it will be useful, but it comes\n"
    "WITHOUT ANY WARRANTY, to the extent permitted by law; not even the implied\n"
    "warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\n";

// The names of the character sets, indexed by CtypeKind.
const char* const CTYPE_KEYWORDS[] = {"ASCII", "EUC", "SJIS", "UTF8"};

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (ascii_lower(*a) != ascii_lower(*b)) return false;
  }
  return *a == *b;
}

// Output to standard output is flushed through the checked operation so that a failed write of
// the help or version text ends with the fatal status instead of a false success.
[[noreturn]] void finish_text(std::FILE* stream, int status) {
  if (stream == stdout) flush_checked(stdout);
  std::fflush(stream);
  end_run(status);
}

}  // namespace

void show_usage(int status) {
  std::FILE* stream = status == EXIT_OK ? stdout : stderr;
  std::fprintf(stream, USAGE_FORMAT, program_name, BUG_ADDRESS, PROGRAM_WORD, MB_BUG_ADDRESS);
  finish_text(stream, status);
}

void show_version() {
  std::fprintf(stdout, VERSION_FORMAT, PROGRAM_WORD, "3.02", "1.07");
  finish_text(stdout, EXIT_OK);
}

int ctype_keyword_kind(const char* keyword) {
  for (int kind = 0; kind < 4; ++kind) {
    if (same_ignoring_case(keyword, CTYPE_KEYWORDS[kind])) return kind;
  }
  return -1;
}

bool split_ctype_argument(const char* argument, const char** keyword) {
  const char* prefix = "ctype=";
  for (int i = 0; i < 6; ++i) {
    if (ascii_lower(argument[i]) != prefix[i]) return false;
  }
  *keyword = argument + 6;
  return true;
}

}  // namespace varn
