// Former findings of the regex fuzz target (fuzz/regex_fuzz.cpp), one row each, with the result
// worked out by hand. Each search runs in a child process with a memory cap and an alarm, so a
// loop that never ends or a failure stack that grows without bound fails the row instead of the
// machine. Relies on tests/common/child_process.h.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/child_process.h"
#include "match_support.h"
#include "regex/regex_api.h"

namespace varn {
namespace {

struct FindingCase {
  const char* name;
  const char* pattern;
  int cflags;
  const char* subject;
  const char* registers;  // "so,eo" of the match and of each group, blank-separated; "" no match
};

const FindingCase finding_cases[] = {
    // A "*" whose loop body (here x*\b, since "\b" takes no operator of its own) can match the
    // empty string went round for ever, then grew the failure stack until memory ran out. An
    // empty pass ends the loop: at 0, x* takes nothing and "\b" holds before the word.
    {"empty pass of a loop without a group", "x*\\b*", 0, "xy", "0,0"},
    {"empty pass of a loop before a literal", "x*\\<*y", 0, "xy", "1,2"},
    // The same in extended syntax, where "$" takes no operator either: (a*$)*.
    {"empty pass at the end of an empty subject", "a*$*", REG_EXTENDED, "", "0,0"},
    {"empty pass after a full pass", "a*$*", REG_EXTENDED, "a", "0,1"},
    // The loop exit of a repeated group that consumed nothing must give back the group as it
    // was before that pass (the group itself, not only its inner groups): here .* took "ab",
    // the next pass took nothing. Reported were (2,2) and, worse, a start after the end.
    {"group restored after an empty pass", "\\(.*\\)*j", 0, "abj", "0,3 0,2"},
    {"group start never after its end", "\\(.*\\)*j", 0, "xjA", "0,2 0,1"},
    {"only pass empty keeps the empty group", "\\(.*\\)*j", 0, "jA", "0,1 0,0"},
    // An empty alternative inside a repeated group: the pass that took it ends the loop and the
    // group is the last pass that consumed a character ("a" at 0, then "b" at 3).
    {"empty alternative ends the loop", "(a||b)+ab", REG_EXTENDED, "aab", "0,3 0,1"},
    {"empty alternative after several passes", "(a||b)+ab", REG_EXTENDED, "abababc", "0,6 3,4"},
    // An interval over nothing ("{5,}" with no operand, or over "()") ran its 32766 passes at
    // every start and after every backtrack, and scanned the failure stack on each: 1.5 s per
    // start position. A pass that consumes nothing ends the interval too.
    {"open interval over nothing, no match", "{5,}.+z", REG_EXTENDED, "aaaa", ""},
    {"open interval over an empty group, no match", "(){5,}a+z", REG_EXTENDED, "aaaa", ""},
    {"open interval over nothing, match", "{5,}.+", REG_EXTENDED, "abc", "0,3"},
};

// The registers of one search as text, or "" for no match, or "error N".
std::string search(const FindingCase& c) {
  varn_test::Compiled compiled(c.pattern, c.cflags);
  if (compiled.code != REG_SUCCESS) return "compile error " + std::to_string(compiled.code);
  regmatch_t pm[10];
  int result = regexec(&compiled.buf, c.subject, 10, pm, 0);
  if (result == REG_NOMATCH) return "";
  if (result != REG_SUCCESS) return "error " + std::to_string(result);
  std::string text;
  for (std::size_t r = 0; r <= compiled.buf.re_nsub && r < 10; ++r) {
    if (r > 0) text += ' ';
    text += std::to_string(pm[r].rm_so) + "," + std::to_string(pm[r].rm_eo);
  }
  return text;
}

TEST(FuzzFindings, SearchesEndWithTheRightRegisters) {
  for (const FindingCase& c : finding_cases) {
    SCOPED_TRACE(c.name);
    varn_test::ChildResult child = varn_test::run_in_child([&] {
    // 256 MB and 10 seconds are far beyond what these two-byte subjects need. AddressSanitizer
    // reserves terabytes of address space for its shadow memory, so there only the alarm holds.
#ifndef __SANITIZE_ADDRESS__
      rlimit cap{256ul << 20, 256ul << 20};
      setrlimit(RLIMIT_AS, &cap);
#endif
      alarm(10);
      std::fputs(search(c).c_str(), stdout);
    });
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.out, c.registers);
  }
}

}  // namespace
}  // namespace varn
