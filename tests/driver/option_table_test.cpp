// Tests of the option table, the character-set keywords and the usage and version texts
// (driver/option_table.h). The texts are checked whole, as the user sees them.
#include "driver/option_table.h"

#include <gtest/gtest.h>

#include <string>

#include "common/child_process.h"
#include "support/run_settings.h"

namespace varn {
namespace {

struct KeywordCase {
  const char* keyword;
  int kind;
};

const KeywordCase keyword_cases[] = {
    {"ASCII", 0},
    {"euc", 1},
    {"Sjis", 2},
    {"utf8", 3},
    {"UTF8", 3},
    // Whole keywords only: no prefixes, no extra characters, no other spellings.
    {"", -1},
    {"UTF", -1},
    {"utf-8", -1},
    {"SJISX", -1},
    {"asci", -1},
};

TEST(CtypeKeyword, MatchesWholeNamesWithoutRegardToCase) {
  for (const KeywordCase& c : keyword_cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(ctype_keyword_kind(c.keyword), c.kind);
  }
}

struct PrefixCase {
  const char* argument;
  const char* keyword;  // null: not accepted
};

const PrefixCase prefix_cases[] = {
    {"ctype=utf8", "utf8"}, {"CTYPE=sjis", "sjis"}, {"CtYpE=", ""}, {"ctype=ctype=x", "ctype=x"},
    {"ctype", nullptr},     {"foo", nullptr},       {"", nullptr},  {"ctyp=euc", nullptr},
};

TEST(CtypeArgument, NeedsTheCtypePrefixInAnyCase) {
  for (const PrefixCase& c : prefix_cases) {
    SCOPED_TRACE(c.argument);
    const char* keyword = nullptr;
    bool accepted = split_ctype_argument(c.argument, &keyword);
    EXPECT_EQ(accepted, c.keyword != nullptr);
    if (accepted) {
      EXPECT_STREQ(keyword, c.keyword);
    }
  }
}

TEST(LongOptionTable, HoldsTheProgramsOptionsInOrder) {
  struct Row {
    const char* name;
    int mode;
    int code;
  };
  const Row rows[] = {{"rxtest", ARG_NONE, 'r'},
                      {"expression", ARG_REQUIRED, 'e'},
                      {"file", ARG_REQUIRED, 'f'},
                      {"quiet", ARG_NONE, 'n'},
                      {"silent", ARG_NONE, 'n'},
                      {"version", ARG_NONE, 'V'},
                      {"help", ARG_NONE, 'h'},
                      {"ctype", ARG_REQUIRED, 'T'},
                      {"sandbox", ARG_NONE, LONG_SANDBOX},
                      {"debug", ARG_NONE, LONG_DEBUG}};
  std::size_t i = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(long_option_table[i].name, nullptr);
    EXPECT_STREQ(long_option_table[i].name, row.name);
    EXPECT_EQ(long_option_table[i].argument_mode, row.mode);
    EXPECT_EQ(long_option_table[i].store_to, nullptr);
    EXPECT_EQ(long_option_table[i].code, row.code);
    ++i;
  }
  // Every later entry is an added option, so it never takes an abbreviation from the ones above.
  for (; long_option_table[i].name != nullptr; ++i) {
    SCOPED_TRACE(long_option_table[i].name);
    EXPECT_TRUE(long_option_table[i].added);
  }
  EXPECT_EQ(std::string(SHORT_OPTIONS).rfind("hnrVe:f:W:", 0), 0u);
}

const std::string usage_text =
    "Usage: prog [OPTION]... {script-only-if-no-other-script} [input-file]...\n\n"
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
    "E-mail bug reports to: bug-varn@example.org .\n"
    "Be sure to include the word ``varn'' somewhere in the ``Subject:'' field.\n"
    "\nReport multi-byte extension version bugs to: varn-multibyte@example.net .\n";

TEST(ShowUsage, GoesToStandardOutputOnlyForStatusZero) {
  // The usage text names the program as called, but the subject word is always "varn".
  struct UsageCase {
    int status;
    bool on_stdout;
  };
  for (UsageCase c : {UsageCase{0, true}, UsageCase{4, false}}) {
    SCOPED_TRACE(c.status);
    varn_test::ChildResult r = varn_test::run_in_child([&] {
      program_name = "prog";
      show_usage(c.status);
    });
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.on_stdout ? usage_text : "");
    EXPECT_EQ(r.err, c.on_stdout ? "" : usage_text);
  }
}

TEST(ShowVersion, PrintsVersionCopyrightAndNoWarranty) {
  varn_test::ChildResult r = varn_test::run_in_child([] { show_version(); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "ZEK varn version 3.02 + multi-byte extension 1.07\n\n"
            "Copyright (C) 2026 The varn authors.\n"
            "This program is distributed in the hope that it will be useful, but it comes\n"
            "WITHOUT ANY WARRANTY, to the extent permitted by law; not even the implied\n"
            "warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\n");
}

}  // namespace
}  // namespace varn
