// Tests of the file-name matcher and its text helpers (dos/name_match.h): dot rules, '?', '*',
// bracket sets, brace alternatives, case folding and double-byte characters.
#include "dos/name_match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/cmdline_options.h"
#include "dos/dos_context.h"
#include "dos/lead_bytes.h"
#include "dos_test_support.h"

namespace varn {
namespace {

using varn_test::SJIS_LEAD_RANGES;

constexpr std::uint32_t PROGRAM_OPTIONS = 0x00727315;

struct MatchCase {
  const char* name;
  const char* pattern;
  bool dot_rules;
  bool sjis;
  bool matches;
};

const MatchCase match_cases[] = {
    // Dot rules: '*', '?' and sets never take a '.'; a '.' of the pattern also matches the end.
    {"readme", "*", true, false, true},
    {"one.c", "*", true, false, false},
    {"readme", "*.*", true, false, true},
    {"one.c", "*.*", true, false, true},
    {"one.tar.gz", "*.*", true, false, false},
    {"one.tar.gz", "*.*.*", true, false, true},
    {"one.c", "*.c", true, false, true},
    {".c", "?.c", true, false, false},
    {"abc", "a?c", true, false, true},
    {"a.c", "a?c", true, false, false},
    {"a.b", "*b", true, false, false},
    {"readme", "readme.", true, false, true},
    {"", ".", true, false, true},
    {"", "*", true, false, true},
    {"", "?", true, false, false},
    {"a.b", "a[.]b", true, false, false},
    {"a.b", "a{.}b", true, false, false},
    {"a.b", "a{x,.}b", true, false, false},

    // Without dot rules a '.' is an ordinary character.
    {"a.c", "a?c", false, false, true},
    {"one.tar.gz", "*.gz", false, false, true},
    {"one.c", "*", false, false, true},
    {".c", "?.c", false, false, false},
    {"readme", "readme.", false, false, false},
    {"a.b", "a[.]b", false, false, true},

    // Whole name against whole pattern; ASCII case does not matter.
    {"abc", "abc", true, false, true},
    {"abc", "ab", true, false, false},
    {"ab", "abc", true, false, false},
    {"one.c", "*.C", true, false, true},
    {"ONE.C", "one.c", true, false, true},

    // Bracket sets.
    {"apple", "[a-c]*", true, false, true},
    {"Cherry", "[a-c]*", true, false, true},
    {"dog", "[^a-c]*", true, false, true},
    {"apple", "[^a-c]*", true, false, false},
    {"]x", "[]x]*", true, false, true},
    {"-x", "[a-]x", true, false, true},
    {"ax", "[a-]x", true, false, true},
    {"bx", "[a-]x", true, false, false},
    {"B", "[A-C]", true, false, true},
    {"a", "[a", true, false, false},  // the pattern ends inside the set
    {"", "[a]", true, false, false},

    // Brace alternatives: the longest matching one wins and no other is tried later.
    {"one.c", "{one,on}.c", true, false, true},
    {"onee.c", "{on,one}e.c", true, false, true},
    {"one.c", "{on,one}e.c", true, false, false},
    {"two", "{one,two,three}", true, false, true},
    {"four", "{one,two}", true, false, false},
    {"a", "{a", true, false, false},     // the pattern ends inside the group
    {",", "{,}", true, false, true},     // an alternative takes its first unit whatever it is
    {"ab", "{a,}b", true, false, true},  // a ',' before '}' ends the group
    {"o", "{one}", true, false, false},  // a name that ends first does not match

    // Double-byte characters of the code page are one unit; their second byte is not folded.
    {"\x82\xa0", "?", true, true, true},
    {"\x82\xa0", "?", true, false, false},
    {"\x81[", "\x81[", true, true, true},
    {"\x81[", "\x81[", true, false, false},
    {"\x82\xa2", "[\x82\xa0-\x82\xa4]", true, true, true},
    {"\x82\xa6", "[\x82\xa0-\x82\xa4]", true, true, false},
    {"\x82\x41", "\x82\x61", true, true, false},
    {"\x82\x41", "\x82\x61", true, false, true},
    {"\x82\xa0\x82\xa2.txt", "{\x82\xa0,\x82\xa0\x82\xa2}.txt", true, true, true},
};

TEST(MatchName, FollowsDotRulesSetsBracesAndUnits) {
  DosContext ctx;
  for (const MatchCase& c : match_cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern + (c.dot_rules ? " (dot rules)" : "") +
                 (c.sjis ? " (sjis)" : ""));
    cmdline_options_set(ctx, c.dot_rules ? PROGRAM_OPTIONS : PROGRAM_OPTIONS & ~OPT_DOT_RULES);
    build_dos_lead_bytes(ctx, c.sjis ? SJIS_LEAD_RANGES : nullptr);
    EXPECT_EQ(match_name(ctx, c.name, c.pattern), c.matches);
  }
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
}

struct TextCase {
  const char* text;
  bool sjis;
  bool wildcard;
  std::ptrdiff_t separator;
  const char* lowered;
};

const TextCase text_cases[] = {
    {"abc", false, false, -1, "abc"},
    {"a*", false, true, -1, "a*"},
    {"A?", false, true, -1, "a?"},
    {"[x", false, true, -1, "[x"},
    {"{a", false, true, -1, "{a"},
    {"a]", false, false, -1, "a]"},
    {"a/b\\c", false, false, 3, "a/b\\c"},
    {"a\\b/C", false, false, 3, "a\\b/c"},
    {"c:x", false, false, 1, "c:x"},
    {"C:/X", false, false, 2, "c:/x"},
    {"c:a:b", false, false, 3, "c:a:b"},
    // 81 5C, 81 5B and 82 41 are one character each with the lead bytes, two bytes without.
    {"\x81\\x", true, false, -1, "\x81\\x"},
    {"\x81\\x", false, false, 1, "\x81\\x"},
    {"\x81[", true, false, -1, "\x81["},
    {"\x81[", false, true, -1, "\x81["},
    {"\x82\x41\x42", true, false, -1, "\x82\x41\x62"},
    {"\x82\x41\x42", false, false, -1, "\x82\x61\x62"},
};

TEST(NameText, WildcardsSeparatorsAndLowerCaseSkipSecondBytes) {
  DosContext ctx;
  for (const TextCase& c : text_cases) {
    SCOPED_TRACE(std::string(c.text) + (c.sjis ? " (sjis)" : ""));
    build_dos_lead_bytes(ctx, c.sjis ? SJIS_LEAD_RANGES : nullptr);
    EXPECT_EQ(has_wildcard(ctx, c.text), c.wildcard);
    EXPECT_EQ(last_separator(ctx, c.text, std::strlen(c.text)), c.separator);
    std::string copy = c.text;
    EXPECT_STREQ(lower_ascii_in_place(ctx, copy.data()), c.lowered);
  }
}

}  // namespace
}  // namespace varn
