// The search plan of compiled patterns: first bytes, anchoring, prefix and required literals,
// each worked out by hand from the program the pattern compiles to.
#include "regex/search_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "match_support.h"
#include "regex/literal_search.h"

namespace varn {
namespace {

using varn_test::Compiled;
using varn_test::CtypeGuard;

struct PlanCase {
  const char* name;
  const char* pattern;
  int cflags;
  CtypeKind ctype;
  bool can_match_empty;
  bool anchored;
  bool literal_only;
  const char* prefix;
  const char* required;
  std::size_t first_count;  // bytes that may begin a match (256 when nothing is filtered)
  const char* first;        // those bytes in order, when there are few; else null
};

const PlanCase plan_cases[] = {
    // Literals: one OP_EXACT_N is the whole program.
    {"one byte", "x", 0, ASCII, false, false, true, "x", "", 1, "x"},
    {"a word", "connection", 0, ASCII, false, false, true, "connection", "", 1, "c"},
    // Under REG_ICASE the literal is stored folded; 'e' and 'E' both fold to it.
    {"folded word", "Error", REG_ICASE, ASCII, false, false, true, "error", "", 2, "Ee"},
    // Shift_JIS 95 5C: the lead byte begins the match; its trailing byte is a backslash.
    {"two-byte character", "\x95\x5C", 0, SJIS, false, false, true, "\x95\x5C", "", 1, "\x95"},
    // A lead byte is compared exactly under REG_ICASE, so only 'a' and 'A' begin "ab".
    {"folded in SJIS", "Ab", REG_ICASE, SJIS, false, false, true, "ab", "", 2, "Aa"},

    // Prefix and required literal: EXACT "ERROR", the ".*" loop, EXACT "timeout".
    {"prefix and required", "ERROR.*timeout", 0, ASCII, false, false, false, "ERROR", "timeout", 1,
     "E"},
    // "ab" sits in an optional loop; "yz", the longer of the two mandatory runs, is required.
    {"loop between literals", "x\\(ab\\)*yz", 0, ASCII, false, false, false, "x", "yz", 1, "x"},
    // The group start consumes nothing, so "a" still begins every match.
    {"group then back reference", "\\(a\\)\\1", 0, ASCII, false, false, false, "a", "", 1, "a"},
    // "^" under REG_NEWLINE may follow a newline: not anchored, but "a" is still first.
    {"line start under REG_NEWLINE", "^a", REG_NEWLINE, ASCII, false, false, false, "a", "", 1,
     "a"},

    // Sets and alternatives.
    {"digits", "[0-9][0-9]*", 0, ASCII, false, false, false, "", "", 10, "0123456789"},
    // Both alternatives begin with "in"; "ab" and "c" share nothing.
    {"alternatives", "in\\|index", 0, ASCII, false, false, false, "in", "", 1, "i"},
    {"extended alternatives", "ab|c", REG_EXTENDED, ASCII, false, false, false, "", "", 2, "ac"},
    // Every byte but 'a': single bytes by the bitmap, lead bytes because the set is negated.
    {"negated set in SJIS", "[^a]", 0, SJIS, false, false, false, "", "", 255, nullptr},

    // Anchors.
    {"buffer start", "\\`ab", 0, ASCII, false, true, false, "ab", "", 1, "a"},
    {"anchored on both paths", "^a\\|^b", 0, ASCII, false, true, false, "", "", 2, "ab"},
    {"anchored on one path only", "a\\|^b", 0, ASCII, false, false, false, "", "", 2, "ab"},
    // "." takes every byte but NUL in basic syntax; the loop may be empty, so ',' too; the
    // comma is required.
    {"swap at the last comma", "^\\(.*\\),\\(.*\\)$", 0, ASCII, false, true, false, "", ",", 255,
     nullptr},

    // Patterns that can match the empty string filter nothing.
    {"star", "a*", 0, ASCII, true, false, false, "", "", 256, nullptr},
    {"line end", "$", 0, ASCII, true, false, false, "", "", 256, nullptr},
    {"anchored empty", "^", 0, ASCII, true, true, false, "", "", 256, nullptr},
};

// A pattern compiled under the character set `kind`, and its search plan when it compiles.
struct Planned {
  Planned(const char* pattern, int cflags, CtypeKind kind) : ctype(kind), re(pattern, cflags) {
    if (re.code == REG_SUCCESS) build_search_plan(re.buf, &plan);
  }
  CtypeGuard ctype;
  Compiled re;
  SearchPlan plan{};
};

TEST(SearchPlan, DescribesWhereMatchesCanBegin) {
  for (const PlanCase& c : plan_cases) {
    SCOPED_TRACE(c.name);
    const Planned planned(c.pattern, c.cflags, c.ctype);
    ASSERT_EQ(planned.re.code, REG_SUCCESS);
    const SearchPlan& plan = planned.plan;
    EXPECT_EQ(plan.ctype, c.ctype);
    EXPECT_EQ(plan.can_match_empty, c.can_match_empty);
    EXPECT_EQ(plan.anchored, c.anchored);
    EXPECT_EQ(plan.literal_only, c.literal_only);
    // regcomp's fold table is the one the block search of folded literals serves.
    EXPECT_EQ(plan.literal_fold, (c.cflags & REG_ICASE) != 0 ? FOLD_ASCII : FOLD_NONE);
    EXPECT_EQ(plan.literal_table, literal_table_for(planned.re.buf.case_fold_table));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plan.prefix), plan.prefix_len), c.prefix);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plan.required), plan.required_len),
              c.required);
    std::size_t count = 0;
    std::string first;
    for (unsigned b = 0; b < 256; ++b) {
      if (plan.first_byte[b] == 0) continue;
      ++count;
      first += static_cast<char>(b);
    }
    EXPECT_EQ(count, c.first_count);
    if (c.first != nullptr) {
      EXPECT_EQ(first, c.first);
    }
    if (!c.can_match_empty) {
      EXPECT_EQ(plan.first_byte_count, c.first_count);
    }
  }
}

// A fold table other than regcomp's (a caller's own) is compared byte by byte: the plan says so
// once, when it is built, and the search then still finds what the table folds together.
TEST(SearchPlan, OtherFoldTableIsComparedByteByByte) {
  CtypeGuard ctype(ASCII);
  Compiled re("@rror", REG_ICASE);
  ASSERT_EQ(re.code, REG_SUCCESS);
  re.buf.case_fold_table['`'] = '@';  // '`' folds to '@' as well
  SearchPlan plan;
  build_search_plan(re.buf, &plan);
  EXPECT_EQ(plan.literal_fold, FOLD_TABLE);
  EXPECT_EQ(plan.literal_table, re.buf.case_fold_table);
  regmatch_t m[1];
  ASSERT_EQ(regexec(&re.buf, "--`RROR", 1, m, 0), 0);
  EXPECT_EQ(m[0].rm_so, 2);
}

// Where a hit of the literal search is a match of the prefix without comparing it again.
TEST(SearchPlan, PrefixHitMatchesWhereTheFinderComparesAsTheMatcher) {
  struct HitCase {
    const char* name;
    const char* pattern;
    int cflags;
    CtypeKind ctype;
    bool matches;
  };
  const HitCase cases[] = {
      // Without a fold table the finder compares bytes as the instruction does.
      {"plain word", "connection", 0, ASCII, true},
      {"plain two-byte character", "\x95\x5C", 0, SJIS, true},
      // Under REG_ICASE, one-byte characters only: letters folded, other bytes exact.
      {"folded word", "Error", REG_ICASE, ASCII, true},
      {"folded word in SJIS", "Error", REG_ICASE, SJIS, true},
      {"folded punctuation", "@r`{", REG_ICASE, UTF8, true},
      // A character of two bytes is compared exactly, but the finder folds its second byte.
      {"folded two-byte character", "\x83\x45", REG_ICASE, SJIS, false},
      {"folded high byte",
       "\xC5"
       "a",
       REG_ICASE, ASCII, false},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Planned planned(c.pattern, c.cflags, c.ctype);
    ASSERT_EQ(planned.re.code, REG_SUCCESS);
    const SearchPlan& plan = planned.plan;
    EXPECT_TRUE(plan.literal_only);
    EXPECT_EQ(plan.prefix_hit_matches, c.matches);
  }
  // Another fold table never.
  CtypeGuard ctype(ASCII);
  Compiled re("error", REG_ICASE);
  ASSERT_EQ(re.code, REG_SUCCESS);
  re.buf.case_fold_table['`'] = '@';
  SearchPlan plan;
  build_search_plan(re.buf, &plan);
  EXPECT_FALSE(plan.prefix_hit_matches);
}

// Set runs: a set, then a loop over one set that ends the program, without groups.
TEST(SearchPlan, RecognisesSetRuns) {
  struct SetRunCase {
    const char* pattern;
    bool set_run;
    std::size_t set_loop;  // address of the loop's set when set_run
    int cflags = 0;
    std::size_t set_first = 0;  // address of the first set when set_run
  };
  const SetRunCase cases[] = {
      // "[0-9]" is 4, bitmap length 8 (bytes 6 and 7 hold '0'-'9'), 8 bitmap bytes and range
      // count 0 0: 12 bytes; the OP_ON_FAIL_JUMP takes 3, so the loop's set is at 15.
      {"[0-9][0-9]*", true, 15},
      // The loop's set may differ from the first: "[^a]" is OP_CHARSET_NOT over 'a'.
      {"[0-9][^a]*", true, 15},
      {"[0-9][0-9]*x", false, 0},       // something follows the loop
      {"\\([0-9]\\)[0-9]*", false, 0},  // a group
      {"[0-9]*", false, 0},             // no set before the loop
      // "+" begins with OP_DUMMY_FAIL_JUMP (3 bytes) to the set after the OP_ON_FAIL_JUMP: that
      // one set is taken once, then by the loop.
      {"[0-9]\\+", true, 6, 0, 6},
      {"[0-9]+", true, 6, REG_EXTENDED, 6},
      {"[^a]+", true, 6, REG_EXTENDED, 6},
      {"[0-9]+x", false, 0, REG_EXTENDED},
      {"([0-9])+", false, 0, REG_EXTENDED},
  };
  for (const SetRunCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    Compiled re(c.pattern, c.cflags);
    ASSERT_EQ(re.code, REG_SUCCESS);
    SearchPlan plan;
    build_search_plan(re.buf, &plan);
    EXPECT_EQ(plan.set_run, c.set_run);
    if (c.set_run) {
      EXPECT_EQ(plan.set_first, c.set_first);
      EXPECT_EQ(plan.set_loop, c.set_loop);
    }
  }
}

// The plan is built by the first search, kept in the record, and released by regfree; under
// another character set than its own it is not used.
TEST(SearchPlan, IsBuiltOnceAndKeptInTheRecord) {
  Compiled re("ab", 0);
  ASSERT_EQ(re.code, REG_SUCCESS);
  EXPECT_EQ(re.buf.first_byte_map, nullptr);
  regmatch_t m[1];
  ASSERT_EQ(regexec(&re.buf, "xab", 1, m, 0), REG_SUCCESS);
  EXPECT_EQ(m[0].rm_so, 1);
  EXPECT_EQ(m[0].rm_eo, 3);
  const unsigned char* const map = re.buf.first_byte_map;
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(search_plan_for(re.buf), reinterpret_cast<const SearchPlan*>(map));
  ASSERT_EQ(regexec(&re.buf, "ab", 1, m, 0), REG_SUCCESS);
  EXPECT_EQ(re.buf.first_byte_map, map);
  {
    CtypeGuard sjis(SJIS);
    EXPECT_EQ(search_plan_for(re.buf), nullptr);
    // The plain search still answers.
    ASSERT_EQ(regexec(&re.buf,
                      "\x82"
                      "abab",
                      1, m, 0),
              REG_SUCCESS);
    EXPECT_EQ(m[0].rm_so, 3);
  }
  regfree(&re.buf);
  EXPECT_EQ(re.buf.first_byte_map, nullptr);
}

}  // namespace
}  // namespace varn
