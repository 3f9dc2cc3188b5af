// The matcher through regcomp and regexec: a table of (pattern, flags, character set, subject) ->
// result and registers. Every expected value follows from the matching rules by hand: leftmost
// position, longest match there, the group positions of the path that found it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match_support.h"
#include "regex/regex_api.h"

namespace varn {
namespace {

using varn_test::Compiled;
using varn_test::CtypeGuard;

using Pairs = std::vector<std::pair<regoff_t, regoff_t>>;

struct MatchCase {
  const char* name;
  const char* pattern;
  int cflags;
  CtypeKind ctype;
  const char* subject;
  int eflags;
  int result;   // REG_SUCCESS or REG_NOMATCH
  Pairs pairs;  // expected entries 0.. of 10; the entries after them must be -1/-1
};

constexpr int B = 0;             // basic syntax
constexpr int E = REG_EXTENDED;  // extended syntax
constexpr int NL = REG_NEWLINE;
constexpr int IC = REG_ICASE;
constexpr int NOMATCH = REG_NOMATCH;

const MatchCase match_cases[] = {
    // Literals, leftmost position, longest match.
    {"literal inside", "abc", B, ASCII, "xabcx", 0, 0, {{1, 4}}},
    {"star after literal", "ab*", B, ASCII, "abbbc", 0, 0, {{0, 4}}},
    {"loop must not commit before a set holding its body",
     "a*[ab]",
     B,
     ASCII,
     "aa",
     0,
     0,
     {{0, 2}}},
    {"committed loop before a different literal", "a*b", B, ASCII, "aab", 0, 0, {{0, 3}}},
    {"loop before the same literal backs off one", "a*a", B, ASCII, "aaaa", 0, 0, {{0, 4}}},
    {"empty subject, pattern matching empty", "x*", B, ASCII, "", 0, 0, {{0, 0}}},
    {"empty subject, pattern needing a character", "a", B, ASCII, "", 0, NOMATCH, {}},
    {"empty pattern", "", B, ASCII, "abc", 0, 0, {{0, 0}}},
    {"plus loop", "a+", E, ASCII, "baaa", 0, 0, {{1, 4}}},
    {"escaped plus in basic", "ba\\+", B, ASCII, "cbaa", 0, 0, {{1, 4}}},
    {"optional", "ab?c", E, ASCII, "ac abc", 0, 0, {{0, 2}}},
    {"longer alternative wins", "a|ab", E, ASCII, "abc", 0, 0, {{0, 2}}},
    {"longest over both groups", "(a|ab)(c|bcd)", E, ASCII, "abcd", 0, 0, {{0, 4}, {0, 1}, {1, 4}}},
    {"first of equal lengths is reported",
     "(a)|(a)",
     E,
     ASCII,
     "a",
     0,
     0,
     {{0, 1}, {0, 1}, {-1, -1}}},
    {"group in an alternative not taken", "(a)|b", E, ASCII, "b", 0, 0, {{0, 1}, {-1, -1}}},
    {"repeated group reports its last pass", "(a|b)*c", E, ASCII, "abac", 0, 0, {{0, 4}, {2, 3}}},

    // Groups and back references.
    {"two groups", "\\(a\\)\\(b\\)", B, ASCII, "ab", 0, 0, {{0, 2}, {0, 1}, {1, 2}}},
    {"nested groups", "\\(a\\(b\\)\\)c", B, ASCII, "xabc", 0, 0, {{1, 4}, {1, 3}, {2, 3}}},
    {"starred group of a star, no a", "\\(a*\\)*", B, ASCII, "b", 0, 0, {{0, 0}, {0, 0}}},
    // The loop exit restores the group itself: group 1 is the pass that took "aa".
    {"starred group of a star, two a", "\\(a*\\)*", B, ASCII, "aa", 0, 0, {{0, 2}, {0, 2}}},
    // The longest match wherever a failure point resumes at a loop's jump, and empty passes of
    // intervals, which never replace what the group matched before.
    {"optional before a zero interval, then a star", "c?a{0}b*", E, ASCII, "x", 0, 0, {{0, 0}}},
    {"interval of a star", "a*\\{2\\}", B, ASCII, "aa", 0, 0, {{0, 2}}},
    {"star of an interval starts leftmost", "a{1,2}*b", E, ASCII, "aaab", 0, 0, {{0, 4}}},
    {"optional last pass of an interval is empty",
     "\\(a*\\)\\{1,2\\}",
     B,
     ASCII,
     "aa",
     0,
     0,
     {{0, 2}, {0, 2}}},
    {"required last pass of an interval is empty",
     "\\(a*\\)\\{2\\}",
     B,
     ASCII,
     "aa",
     0,
     0,
     {{0, 2}, {0, 2}}},
    {"empty interval passes of a group that never matched",
     "(a*){2,3}",
     E,
     ASCII,
     "b",
     0,
     0,
     {{0, 0}, {0, 0}}},
    {"star of a group of alternatives, shorter first",
     "(a|aa)*bc",
     E,
     ASCII,
     "aaabc",
     0,
     0,
     {{0, 5}, {2, 3}}},
    {"back reference", "\\(a\\)\\1", B, ASCII, "xaa", 0, 0, {{1, 3}, {1, 2}}},
    {"back reference differs", "\\(a\\)\\1", B, ASCII, "ab", 0, NOMATCH, {}},
    {"back reference to an empty group", "\\(b*\\)a\\1", B, ASCII, "a", 0, 0, {{0, 1}, {0, 0}}},
    {"back reference past the end", "\\(ab\\)\\1", B, ASCII, "aba", 0, NOMATCH, {}},
    {"back reference of two bytes", "\\(..\\)\\1", B, ASCII, "xabab", 0, 0, {{1, 5}, {1, 3}}},
    {"back reference folded", "\\(a\\)\\1", B | IC, ASCII, "aA", 0, 0, {{0, 2}, {0, 1}}},

    // Anchors and flags.
    {"caret under NOTBOL", "^a", B, ASCII, "a", REG_NOTBOL, NOMATCH, {}},
    {"buffer start ignores NOTBOL", "\\`a", B, ASCII, "a", REG_NOTBOL, 0, {{0, 1}}},
    {"dollar under NOTEOL", "a$", B, ASCII, "a", REG_NOTEOL, NOMATCH, {}},
    {"buffer end ignores NOTEOL", "a\\'", B, ASCII, "ba", REG_NOTEOL, 0, {{1, 2}}},
    {"caret only at the start", "^b", B, ASCII, "a\nb", 0, NOMATCH, {}},
    {"caret after newline under REG_NEWLINE", "^b", B | NL, ASCII, "a\nb", 0, 0, {{2, 3}}},
    {"dollar before newline under REG_NEWLINE", "a$", B | NL, ASCII, "a\nb", 0, 0, {{0, 1}}},
    {"dollar not before newline without it", "a$", B, ASCII, "a\nb", 0, NOMATCH, {}},
    {"buffer start only at 0", "\\`b", B, ASCII, "ab", 0, NOMATCH, {}},
    {"anchor inside a group", "\\(^a\\)", B, ASCII, "a", 0, 0, {{0, 1}, {0, 1}}},

    // Any character and sets.
    {"dot matches newline in basic", "a.c", B, ASCII, "a\nc", 0, 0, {{0, 3}}},
    {"dot refuses newline under REG_NEWLINE", "a.c", B | NL, ASCII, "a\nc", 0, NOMATCH, {}},
    {"negated set refuses newline under REG_NEWLINE", "[^a]", B | NL, ASCII, "\nb", 0, 0, {{1, 2}}},
    {"negated set takes newline without it", "[^a]", B, ASCII, "\nb", 0, 0, {{0, 1}}},
    {"range", "[b-d]*", B, ASCII, "bdca", 0, 0, {{0, 3}}},
    {"class", "[[:digit:]]\\+", B, ASCII, "ab123c", 0, 0, {{2, 5}}},
    {"newline-bounded dot star", "a.*\nb", B | NL, ASCII, "axx\nb", 0, 0, {{0, 5}}},
    {"newline-bounded dot star keeps the position",
     "a.*\nb",
     B | NL,
     ASCII,
     "axx\nc\nb",
     0,
     NOMATCH,
     {}},

    // Case folding.
    {"folded pattern matches capital", "A", B | IC, ASCII, "a", 0, 0, {{0, 1}}},
    {"folded pattern matches small", "a", B | IC, ASCII, "xA", 0, 0, {{1, 2}}},
    {"folded set", "[a-c]*", B | IC, ASCII, "AbCd", 0, 0, {{0, 3}}},

    // Word operators.
    {"word begin", "\\<b", B, ASCII, "ab b", 0, 0, {{3, 4}}},
    {"word end", "a\\>", B, ASCII, "ab a", 0, 0, {{3, 4}}},
    {"word end at the subject end", "b\\>", B, ASCII, "ab", 0, 0, {{1, 2}}},
    {"word boundary at 0", "\\bx", B, ASCII, "x", 0, 0, {{0, 1}}},
    {"word boundary inside", "a\\b", B, ASCII, "aa a", 0, 0, {{1, 2}}},
    {"not word boundary", "a\\B", B, ASCII, "a ab", 0, 0, {{2, 3}}},
    {"word characters", "\\w\\+", B, ASCII, "  ab_9 ", 0, 0, {{2, 6}}},
    {"non-word character", "\\W", B, ASCII, "ab c", 0, 0, {{2, 3}}},

    // Intervals.
    {"interval takes the most", "a\\{2,3\\}", B, ASCII, "aaaa", 0, 0, {{0, 3}}},
    {"interval needs its minimum", "a\\{2\\}", B, ASCII, "a", 0, NOMATCH, {}},
    {"exact interval", "a\\{2\\}", B, ASCII, "aaa", 0, 0, {{0, 2}}},
    {"interval with zero bounds", "ba\\{0\\}c", B, ASCII, "bc", 0, 0, {{0, 2}}},
    {"open interval", "a\\{1,\\}", B, ASCII, "baaa", 0, 0, {{1, 4}}},
    {"interval over a group", "(ab){2}", E, ASCII, "ababab", 0, 0, {{0, 4}, {2, 4}}},
    {"interval counts are reset for the next position", "xa{2}", E, ASCII, "xaxaa", 0, 0, {{2, 5}}},

    // Former bugs.
    // Committing a loop at the program end dropped the body's own choice (the "a?"): 3, not 4.
    {"loop at the end keeps its body's choices",
     "(aa?a)*",
     E,
     ASCII,
     "aaaa",
     0,
     0,
     {{0, 4}, {2, 4}}},
    // A failed alternative left the registers of a group that began inside it: (1,1), not -1.
    {"failed alternative leaves no group behind",
     "a()b|a",
     E,
     ASCII,
     "a",
     0,
     0,
     {{0, 1}, {-1, -1}}},
    // Stale registers of a failed alternative made the empty-loop exit run without end.
    {"empty loops after a failed alternative end",
     "a(()b)|(()*)+",
     E,
     ASCII,
     "a",
     0,
     0,
     {{0, 0}, {-1, -1}, {-1, -1}, {0, 0}, {0, 0}}},

    // A loop whose body matches empty and holds no group went round for ever.
    {"empty pass of a loop without a group ends it", "x*\\<*y", B, ASCII, "xy", 0, 0, {{1, 2}}},
    // The saved start of a group's latest entry was not restored by backtracking, so the
    // empty-pass exit gave the group a start from an abandoned path: (2,2), not (0,2).
    {"empty-pass exit restores the resumed path's group",
     "\\(.*\\)*j",
     B,
     ASCII,
     "abj",
     0,
     0,
     {{0, 3}, {0, 2}}},
    // Interval counts left decremented by an abandoned path ended later passes early: (2,5).
    {"interval count restored on backtracking",
     "(a|ab){2}c",
     E,
     ASCII,
     "ababc",
     0,
     0,
     {{0, 5}, {2, 4}}},
    {"interval range count restored on backtracking",
     "(a|ab){1,2}c",
     E,
     ASCII,
     "ababc",
     0,
     0,
     {{0, 5}, {2, 4}}},

    // A negated set took a lead byte and the newline after it as one character.
    {"SJIS negated set refuses a newline trailing byte",
     "[^a]",
     B,
     SJIS,
     "\x81\n"
     "b",
     0,
     0,
     {{2, 3}}},

    // SJIS: 82 A0 and 82 A2 are two-byte characters; A0 alone is a single byte.
    {"SJIS search skips trailing bytes",
     "b",
     B,
     SJIS,
     "\x82\xa0"
     "b",
     0,
     0,
     {{2, 3}}},
    {"SJIS trailing byte never a match start",
     "\xa0",
     B,
     SJIS,
     "\x82\xa0"
     "b",
     0,
     NOMATCH,
     {}},
    {"SJIS incomplete last character ends the search", "$", B, SJIS, "a\x82", 0, NOMATCH, {}},
    {"SJIS dot takes a whole character", ".", B, SJIS, "\x82\xa0", 0, 0, {{0, 2}}},
    {"SJIS dot refuses a newline trailing byte", ".", B, SJIS, "\x82\n", 0, NOMATCH, {}},
    {"SJIS negated set takes a whole character", "[^a]", B, SJIS, "\x82\xa0", 0, 0, {{0, 2}}},
    {"SJIS non-word takes one byte", "\\W", B, SJIS, "\x82\xa0", 0, 0, {{0, 1}}},
    {"SJIS trailing byte never folded",
     "\x82"
     "a",
     B | IC,
     SJIS,
     "\x82"
     "A",
     0,
     NOMATCH,
     {}},
    {"SJIS folded literal skips a multi-byte character",
     "A",
     B | IC,
     SJIS,
     "\x82"
     "A",
     0,
     NOMATCH,
     {}},
    {"SJIS multi-byte literal folded search",
     "\x82\xa0"
     "a",
     B | IC,
     SJIS,
     "\x82\xa0"
     "A",
     0,
     0,
     {{0, 3}}},
    {"SJIS starred character",
     "\x82\xa0*",
     B,
     SJIS,
     "\x82\xa0\x82\xa0"
     "b",
     0,
     0,
     {{0, 4}}},
    {"SJIS literal loop before a set holding it",
     "\x82\xa0*[\x82\xa0\x82\xa2]",
     B,
     SJIS,
     "\x82\xa0\x82\xa0",
     0,
     0,
     {{0, 4}}},
    {"SJIS range loop before a literal in the range",
     "[\x82\xa0-\x82\xf1]*\x82\xa2",
     B,
     SJIS,
     "\x82\xa0\x82\xa2",
     0,
     0,
     {{0, 4}}},
    {"SJIS range loop before a set sharing a range",
     "[\x82\xa0-\x82\xf1]*[\x82\xa2x]",
     B,
     SJIS,
     "\x82\xa2",
     0,
     0,
     {{0, 2}}},
    {"SJIS negated loop before a multi-byte set",
     "[^a]*[\x82\xa0]",
     B,
     SJIS,
     "\x82\xa0",
     0,
     0,
     {{0, 2}}},
    {"SJIS range loop before a disjoint literal",
     "[\x82\xa0-\x82\xa2]*b",
     B,
     SJIS,
     "\x82\xa0\x82\xa2"
     "b",
     0,
     0,
     {{0, 5}}},
    {"SJIS back reference to a multi-byte text",
     "\\(\x82\xa0\\)\\1",
     B | IC,
     SJIS,
     "\x82\xa0\x82\xa0",
     0,
     0,
     {{0, 4}, {0, 2}}},

    // EUC: A4 A2 is a two-byte character, 8F A1 A1 a three-byte one.
    {"EUC search skips trailing bytes",
     "b",
     B,
     EUC,
     "\xa4\xa2"
     "b",
     0,
     0,
     {{2, 3}}},
    {"EUC dot takes a three-byte character",
     ".b",
     B,
     EUC,
     "\x8f\xa1\xa1"
     "b",
     0,
     0,
     {{0, 4}}},
    {"EUC multi-byte set", "[\xa4\xa2]", B, EUC, "a\xa4\xa2", 0, 0, {{1, 3}}},

    // UTF8: C3 A9 is U+00E9, E3 81 82 is U+3042.
    {"UTF8 dot takes a whole character", ".", B, UTF8, "\xe3\x81\x82", 0, 0, {{0, 3}}},
    {"UTF8 set of a two-byte character",
     "[\xc3\xa9]\\+",
     B,
     UTF8,
     "a\xc3\xa9\xc3\xa9",
     0,
     0,
     {{1, 5}}},
    {"UTF8 negated set", "[^\xc3\xa9]", B, UTF8, "\xc3\xa9\xe3\x81\x82", 0, 0, {{2, 5}}},
    {"UTF8 range loop before a literal in it",
     "[\xc3\xa0-\xc3\xbf]*\xc3\xa9",
     B,
     UTF8,
     "\xc3\xa9\xc3\xa9",
     0,
     0,
     {{0, 4}}},
};

// A loop in a group numbered above 255 (no group instructions) and an interval without an upper
// bound over a run longer than any written bound.
TEST(MatchTable, LoopsWithoutGroupInstructionsAndUnboundedIntervals) {
  std::string high;
  for (int i = 0; i < 255; ++i) high += "\\(\\)";
  high += "\\(a*\\)*b";
  Compiled re(high, B);
  ASSERT_EQ(re.code, REG_SUCCESS);
  regmatch_t pmatch[2];
  ASSERT_EQ(regexec(&re.buf, "aab", 2, pmatch, 0), REG_SUCCESS);
  EXPECT_EQ(pmatch[0].rm_so, 0);
  EXPECT_EQ(pmatch[0].rm_eo, 3);
  EXPECT_EQ(pmatch[1].rm_so, 0);  // group 1, an empty group at the start
  EXPECT_EQ(pmatch[1].rm_eo, 0);

  const std::string run(40000, 'a');
  for (const char* pattern : {"a\\{1,\\}", "\\(a\\)\\{1,\\}", "a\\{0,\\}"}) {
    SCOPED_TRACE(pattern);
    Compiled open(pattern, B);
    ASSERT_EQ(open.code, REG_SUCCESS);
    regmatch_t m[1];
    ASSERT_EQ(regexec_at(&open.buf, run.data(), run.size(), 0, 1, m, 0), REG_SUCCESS);
    EXPECT_EQ(m[0].rm_so, 0);
    EXPECT_EQ(m[0].rm_eo, 40000);
  }
  Compiled written("a\\{1,32768\\}", B);
  EXPECT_EQ(written.code, REG_BADBR);
}

TEST(MatchTable, ResultsAndRegistersFollowTheMatchingRules) {
  for (const MatchCase& c : match_cases) {
    SCOPED_TRACE(c.name);
    CtypeGuard ctype(c.ctype);
    Compiled re(c.pattern, c.cflags);
    ASSERT_EQ(re.code, REG_SUCCESS);
    regmatch_t pmatch[10];
    for (regmatch_t& m : pmatch) m = regmatch_t{-7, -7};
    EXPECT_EQ(regexec(&re.buf, c.subject, 10, pmatch, c.eflags), c.result);
    if (c.result != REG_SUCCESS) {
      EXPECT_EQ(pmatch[0].rm_so, -7);  // untouched
      continue;
    }
    for (std::size_t i = 0; i < 10; ++i) {
      const std::pair<regoff_t, regoff_t> want =
          i < c.pairs.size() ? c.pairs[i] : std::pair<regoff_t, regoff_t>{-1, -1};
      EXPECT_EQ(pmatch[i].rm_so, want.first) << "entry " << i;
      EXPECT_EQ(pmatch[i].rm_eo, want.second) << "entry " << i;
    }
  }
}

// The rewritten loop jumps and interval counts stay in the program: matching the same compiled
// pattern again, and after other patterns have used the shared working storage, gives the same.
TEST(MatchTable, RepeatedCallsGiveTheSameResults) {
  for (const MatchCase& c : match_cases) {
    SCOPED_TRACE(c.name);
    CtypeGuard ctype(c.ctype);
    Compiled re(c.pattern, c.cflags);
    ASSERT_EQ(re.code, REG_SUCCESS);
    Compiled other("\\(\\(x\\)\\(y\\)\\)*z", B);
    for (int round = 0; round < 3; ++round) {
      regmatch_t pmatch[10];
      EXPECT_EQ(regexec(&re.buf, c.subject, 10, pmatch, c.eflags), c.result) << round;
      if (c.result == REG_SUCCESS && !c.pairs.empty()) {
        EXPECT_EQ(pmatch[0].rm_so, c.pairs[0].first) << round;
        EXPECT_EQ(pmatch[0].rm_eo, c.pairs[0].second) << round;
      }
      regmatch_t scratch[4];
      EXPECT_EQ(regexec(&other.buf, "xyxyz", 4, scratch, 0), REG_SUCCESS);
    }
  }
}

}  // namespace
}  // namespace varn
