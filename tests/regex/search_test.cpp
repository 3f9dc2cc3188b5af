// The search and regexec_at: wide subjects, the failure stack without a ceiling, searches that
// begin at an offset and see the text before it, and exhausted working storage as REG_ESPACE.
#include "regex/search.h"

#include <gtest/gtest.h>

#include <string>

#include "match_support.h"
#include "regex/failure_stack.h"
#include "regex/regex_api.h"

namespace varn {
namespace {

using varn_test::Compiled;

struct WideCase {
  const char* name;
  const char* pattern;
  std::string subject;
  regoff_t so, eo;
};

TEST(SearchWide, LongSubjectsMatchLikeShortOnes) {
  const std::size_t ten_mb = 10u * 1024u * 1024u;
  const WideCase cases[] = {
      // "a*a" cannot commit its loop: one failure point per byte, far past 20480 entries.
      {"a*a over 5119 bytes", "a*a", std::string(5119, 'a'), 0, 5119},
      {"a*a over 5120 bytes", "a*a", std::string(5120, 'a'), 0, 5120},
      {"a*a over 6000 bytes", "a*a", std::string(6000, 'a'), 0, 6000},
      {"a*a over 100000 bytes", "a*a", std::string(100000, 'a'), 0, 100000},
      {"match at the end of 40000 bytes", "ab$", std::string(39998, 'a') + "b", 39997, 39999},
      {"match past 32767", "b", std::string(40000, 'a') + "b", 40000, 40001},
      {"group past 32767", "\\(b\\)c", std::string(40000, 'a') + "bc", 40000, 40002},
      {"committed loop over 10 MB", "a*b", std::string(ten_mb, 'a') + "b", 0,
       static_cast<regoff_t>(ten_mb) + 1},
      {"search through 10 MB", "ab", std::string(ten_mb, 'a') + "b",
       static_cast<regoff_t>(ten_mb) - 1, static_cast<regoff_t>(ten_mb) + 1},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.name);
    Compiled re(c.pattern, 0);
    ASSERT_EQ(re.code, REG_SUCCESS);
    regmatch_t pmatch[2];
    ASSERT_EQ(regexec(&re.buf, c.subject.c_str(), 2, pmatch, 0), REG_SUCCESS);
    EXPECT_EQ(pmatch[0].rm_so, c.so);
    EXPECT_EQ(pmatch[0].rm_eo, c.eo);
  }
}

// 300 groups: only groups 1..255 have group instructions; registers of the first ten are the
// single bytes they took.
TEST(SearchWide, ManyGroupsReportTheirPositions) {
  std::string pattern;
  for (int i = 0; i < 300; ++i) pattern += "\\(a\\)";
  Compiled re(pattern, 0);
  ASSERT_EQ(re.code, REG_SUCCESS);
  EXPECT_EQ(re.buf.re_nsub, 300u);
  const std::string subject = "b" + std::string(300, 'a');
  regmatch_t pmatch[10];
  ASSERT_EQ(regexec(&re.buf, subject.c_str(), 10, pmatch, 0), REG_SUCCESS);
  EXPECT_EQ(pmatch[0].rm_so, 1);
  EXPECT_EQ(pmatch[0].rm_eo, 301);
  for (regoff_t i = 1; i < 10; ++i) {
    EXPECT_EQ(pmatch[i].rm_so, i) << i;
    EXPECT_EQ(pmatch[i].rm_eo, i + 1) << i;
  }
}

struct AtCase {
  const char* name;
  const char* pattern;
  int cflags;
  std::string text;
  std::size_t start;
  int eflags;
  int result;
  regoff_t so, eo;  // offsets from the start of the text
};

TEST(SearchAt, LaterSearchesSeeTheTextBeforeTheirStart) {
  const AtCase cases[] = {
      // Word tests judge by the real byte before the start.
      {"word begin after a word byte", "\\<.", 0, "ab cd", 1, 0, 0, 3, 4},
      {"word begin at the start itself", "\\<.", 0, "ab cd", 3, 0, 0, 3, 4},
      {"word end at the start", "\\>", 0, "ab cd", 2, 0, 0, 2, 2},
      {"not a word boundary at the start", "\\Bb", 0, "ab", 1, 0, 0, 1, 2},
      {"word boundary refused at the start", "\\bb", 0, "ab", 1, 0, REG_NOMATCH, 0, 0},
      // Buffer start and caret belong to offset 0 only.
      {"buffer start after offset 0", "\\`a", 0, "aaa", 1, 0, REG_NOMATCH, 0, 0},
      {"caret after offset 0", "^a", 0, "aaa", 1, 0, REG_NOMATCH, 0, 0},
      {"caret after a newline under REG_NEWLINE", "^a", REG_NEWLINE, "a\na", 1, 0, 0, 2, 3},
      {"NOTBOL speaks of offset 0 only", "^a", 0, "aaa", 0, REG_NOTBOL, REG_NOMATCH, 0, 0},
      {"NOTEOL speaks of the text end", "a$", 0, "aa", 1, REG_NOTEOL, REG_NOMATCH, 0, 0},
      {"dollar at the text end", "a$", 0, "aaa", 1, 0, 0, 2, 3},
      // Offsets and lengths.
      {"start at the end, empty match", "x*", 0, "ab", 2, 0, 0, 2, 2},
      {"start beyond the end", "x*", 0, "ab", 3, 0, REG_NOMATCH, 0, 0},
      {"a NUL inside the text", "b", 0, std::string("a\0b", 3), 0, 0, 0, 2, 3},
      {"back reference before the start", "\\(a\\)\\1", 0, "aab", 0, 0, 0, 0, 2},
  };
  for (const AtCase& c : cases) {
    SCOPED_TRACE(c.name);
    Compiled re(c.pattern, c.cflags);
    ASSERT_EQ(re.code, REG_SUCCESS);
    regmatch_t pmatch[1] = {{-7, -7}};
    ASSERT_EQ(regexec_at(&re.buf, c.text.data(), c.text.size(), c.start, 1, pmatch, c.eflags),
              c.result);
    if (c.result == REG_SUCCESS) {
      EXPECT_EQ(pmatch[0].rm_so, c.so);
      EXPECT_EQ(pmatch[0].rm_eo, c.eo);
    } else {
      EXPECT_EQ(pmatch[0].rm_so, -7);
    }
  }
}

// Every occurrence the way s///g walks them: restart after each match (one byte further after
// an empty one). "\<." on "ab cd" finds 0 and 3; "\`a" on "aaa" finds only 0.
TEST(SearchAt, RestartedSearchesFindTheRealOccurrences) {
  struct WalkCase {
    const char* pattern;
    const char* text;
    std::vector<regoff_t> starts;
  };
  const WalkCase cases[] = {
      {"\\<.", "ab cd", {0, 3}},
      {"\\`a", "aaa", {0}},
      {"a", "aaa", {0, 1, 2}},
      {"\\>", "ab cd", {2, 5}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    Compiled re(c.pattern, 0);
    ASSERT_EQ(re.code, REG_SUCCESS);
    const std::string text = c.text;
    std::vector<regoff_t> found;
    std::size_t pos = 0;
    regmatch_t m[1];
    while (pos <= text.size() &&
           regexec_at(&re.buf, text.data(), text.size(), pos, 1, m, 0) == REG_SUCCESS) {
      found.push_back(m[0].rm_so);
      pos = static_cast<std::size_t>(m[0].rm_eo > m[0].rm_so ? m[0].rm_eo : m[0].rm_eo + 1);
    }
    EXPECT_EQ(found, c.starts);
  }
}

#ifdef VARN_TEST_HOOKS
// Storage that cannot be had is reported, never taken for "no match"; once storage is back the
// same call matches.
TEST(SearchStorage, ExhaustedFailureStackIsRegEspace) {
  // One failure point of 11 entries per pass of the group loop: 20480 entries hold 1861.
  Compiled re("\\(a\\)*a", 0);
  ASSERT_EQ(re.code, REG_SUCCESS);
  const std::string subject(5120, 'a');
  workspace_release(search_workspace());  // start from a stack that has not grown yet
  fail_stack_limit_for_test(20480);
  regmatch_t pmatch[1] = {{-7, -7}};
  EXPECT_EQ(regexec(&re.buf, subject.c_str(), 1, pmatch, 0), REG_ESPACE);
  EXPECT_EQ(pmatch[0].rm_so, -7);
  EXPECT_EQ(regexec(&re.buf, subject.c_str(), 0, nullptr, 0), REG_ESPACE);
  fail_stack_limit_for_test(0);
  EXPECT_EQ(regexec(&re.buf, subject.c_str(), 1, pmatch, 0), REG_SUCCESS);
  EXPECT_EQ(pmatch[0].rm_eo, 5120);
}
#endif

}  // namespace
}  // namespace varn
