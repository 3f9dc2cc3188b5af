// Former findings of the command-line fuzz target (fuzz/cmdline_fuzz.cpp), one row each: patterns
// on which the file-name matcher backtracked for minutes. Each match runs in a child process with
// an alarm, so a row that still backtracks fails instead of hanging the suite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/child_process.h"
#include "dos/cmdline_options.h"
#include "dos/lead_bytes.h"
#include "dos/name_match.h"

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

TEST(FuzzFindings, NameMatchingEndsQuickly) {
  for (const SlowMatchCase& c : slow_match_cases) {
    SCOPED_TRACE(c.what);
    varn_test::ChildResult child = varn_test::run_in_child([&] {
      // Each of these takes microseconds once stars do not backtrack over the same ground.
      alarm(5);
      build_dos_lead_bytes(nullptr);
      cmdline_options_set(c.dot_rules ? OPT_DOT_RULES : 0);
      std::fputs(match_name(c.name.c_str(), c.pattern.c_str()) ? "match" : "no match", stdout);
    });
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.out, c.matches ? "match" : "no match");
  }
}

}  // namespace
}  // namespace varn
