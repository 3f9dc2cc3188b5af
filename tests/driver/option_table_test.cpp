// Tests of the option table, the character-set keywords and the usage and version texts
// (driver/option_table.h). The version text is checked whole here, the usage text whole by the
// end-to-end rows and for its properties here.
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

// The whole usage text is checked byte for byte by the end-to-end rows (tests/e2e/usage.txt);
// here, the properties that hold whatever its wording.
std::string usage_for(const char* name, int status, bool* on_stdout) {
  varn_test::ChildResult r = varn_test::run_in_child([&] {
    program_name = name;
    show_usage(status);
  });
  EXPECT_EQ(r.status, status);
  *on_stdout = !r.out.empty();
  EXPECT_TRUE(r.out.empty() || r.err.empty()) << "the text goes to one stream only";
  return r.out + r.err;
}

TEST(ShowUsage, GoesToStandardOutputOnlyForStatusZero) {
  bool on_stdout = false;
  const std::string help = usage_for("prog", 0, &on_stdout);
  EXPECT_TRUE(on_stdout);
  const std::string error = usage_for("prog", 4, &on_stdout);
  EXPECT_FALSE(on_stdout);
  EXPECT_EQ(help, error);
}

TEST(ShowUsage, NamesTheProgramAsCalledAndEveryDocumentedOption) {
  bool on_stdout = false;
  const std::string text = usage_for("prog", 0, &on_stdout);
  EXPECT_EQ(
      text.rfind("Usage: prog [OPTION]... {script-only-if-no-other-script} [input-file]...\n\n", 0),
      0u);
  // The subject word of bug reports is always "varn", whatever the program is called.
  EXPECT_NE(text.find("Be sure to include the word ``varn'' somewhere"), std::string::npos);
  EXPECT_EQ(text.find("``prog''"), std::string::npos);
  // Every long option is listed, except the old spelling --rxtest of -r, which is not shown.
  for (std::size_t i = 0; long_option_table[i].name != nullptr; ++i) {
    const std::string option = std::string("--") + long_option_table[i].name;
    SCOPED_TRACE(option);
    EXPECT_EQ(text.find(option) != std::string::npos, option != "--rxtest");
  }
  // Lines are at most 80 columns, and the text ends with the multi-byte report line.
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
  }
  EXPECT_EQ(start, text.size()) << "the text ends with a newline";
  const std::string last =
      "\nReport multi-byte extension version bugs to: varn-multibyte@example.net .\n";
  EXPECT_EQ(text.compare(text.size() - last.size(), last.size(), last), 0);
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
