// Former findings of the command-line fuzz targets (fuzz/cmdline_fuzz.cpp, fuzz/files_fuzz.cpp),
// one row each: patterns on which the file-name matcher backtracked for minutes, and response files
// that named themselves. Each case runs in a child process with an alarm, so a row that still
// backtracks or loops fails instead of hanging the suite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "common/child_process.h"
#include "dos/cmdline_memory.h"
#include "dos/cmdline_options.h"
#include "dos/command_line.h"
#include "dos/dos_context.h"
#include "dos/lead_bytes.h"
#include "dos/name_match.h"
#include "dos_test_support.h"

namespace varn {
namespace {

struct SlowMatchCase {
  const char* what;
  std::string name;
  std::string pattern;
  bool dot_rules;
  bool matches;
};

const SlowMatchCase slow_match_cases[] = {
    // A run of stars is one star: each used to try every split of the name again (12 stars
    // against 30 letters took 86 s).
    {"run of stars before a letter that is absent", std::string(30, 'a'),
     std::string(24, '*') + "b", true, false},
    {"run of stars before a letter that is present", std::string(30, 'a') + "b",
     std::string(24, '*') + "b", false, true},
    {"run of stars before a dot", std::string(40, 'x'), std::string(20, '*') + ".z", true, false},
    // Stars separated by letters: a failed tail must not be tried again from the same place.
    {"stars between letters, no match", std::string(40, 'a'), "*a*a*a*a*a*a*a*a*a*a*b", true,
     false},
    {"stars between letters, match", std::string(40, 'a') + "b", "*a*a*a*a*a*a*a*a*a*a*b", true,
     true},
    {"stars around alternatives", std::string(40, 'a'), "*{a,aa}*{a,aa}*{a,aa}*{a,aa}*{a,aa}*b",
     true, false},
};

// Runs `body` in a child that the alarm ends after 5 seconds (these findings once ran for
// minutes or forever), with the lead bytes of no code page and the option word `options` set.
varn_test::ChildResult run_bounded(DosContext& ctx, std::uint32_t options,
                                   const std::function<void()>& body) {
  return varn_test::run_in_child([&] {
    alarm(5);
    build_dos_lead_bytes(ctx, nullptr);
    cmdline_options_set(ctx, options);
    body();
  });
}

TEST(FuzzFindings, NameMatchingEndsQuickly) {
  DosContext ctx;
  for (const SlowMatchCase& c : slow_match_cases) {
    SCOPED_TRACE(c.what);
    // Each of these takes microseconds once stars do not backtrack over the same ground.
    varn_test::ChildResult child = run_bounded(ctx, c.dot_rules ? OPT_DOT_RULES : 0, [&] {
      std::fputs(match_name(ctx, c.name.c_str(), c.pattern.c_str()) ? "match" : "no match", stdout);
    });
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.out, c.matches ? "match" : "no match");
  }
}

struct SelfNamingCase {
  const char* what;
  const char* content;  // of the response file "self"
  std::string words;    // the words of "@self", each followed by '|'
};

// At most 1000 response files are read for one command line; the word that would open one more
// stays as it is. Worked out by hand from the reading rules: the end of a response file does not
// end a word, and the blank that ends "@self" is consumed before the file is opened.
std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

const SelfNamingCase self_naming_cases[] = {
    // Named at its end, the file was popped before it was opened again, so the stack never grew
    // and the words grew until memory ran out. Each of the 1000 reads gives "x".
    {"names itself at its end", "x @self", repeated("x|", 1000) + "@self|"},
    // Named first, it nests 1000 deep; the trailing x of each level runs on into the one below.
    {"names itself first", "@self x", "@self|" + std::string(1000, 'x') + "|"},
};

TEST(FuzzFindings, SelfNamingResponseFileEnds) {
  DosContext ctx;
  for (const SelfNamingCase& c : self_naming_cases) {
    SCOPED_TRACE(c.what);
    varn_test::ChildResult child = run_bounded(ctx, CMDLINE_OPTIONS_DEFAULT, [&] {
      varn_test::ScratchDir tree(varn_test::ScratchDir::ENTER);
      tree.write("self", c.content);
      int count = 0;
      char** vector = nullptr;
      split_command_line(ctx, "@self", &count, &vector);
      for (const std::string& word : varn_test::take_words(vector, count)) {
        std::fputs((word + "|").c_str(), stdout);
      }
    });
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.out, c.words);
  }
}

}  // namespace
}  // namespace varn
