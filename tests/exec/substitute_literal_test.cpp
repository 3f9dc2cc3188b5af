// The paths of `s` that skip the search loop (exec/substitute.cpp) against the search loop, run
// through the real compiler and executor over random lines of every character set: s/literal/text/g
// against the same literal in a group, and s/re/\N/ (moved in place) against s/re/\N\E/. The
// lines hold the literal inside other characters, lead bytes whose trailing bytes are missing,
// and NUL bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "script_runner.h"

namespace varn {
namespace {

struct LiteralCase {
  const char* name;
  CtypeKind ctype;
  std::string literal;
  std::string pattern;  // the literal as the script writes it
  std::string replacement;
  std::string alphabet;  // the bytes the lines are made of, with the literal
};

TEST(SubstituteLiteral, EqualsTheSearchLoop) {
  const LiteralCase cases[] = {
      // UTF-8: the three-byte 表, lone trailing bytes, leads of two, three and four bytes.
      {"UTF8", UTF8, "\xE8\xA1\xA8", "\xE8\xA1\xA8", "\xE7\xA5\xA8",
       "a \xE8\xA1\xA8\xC3\xE8\xA1\xF0\xA9\x9F"},
      // Shift_JIS: 82 A0 and a lead 82 whose trailing byte may be the first byte of the literal.
      {"SJIS", SJIS, "\x82\xA0", "\x82\xA0", "xy", "a\x82\xA0\x81\x40"},
      {"EUC", EUC, "\xA4\xA2", "\xA4\xA2", "\xA4\xA4", "a\xA4\xA2\x8E\x8F"},
      {"ASCII", ASCII, "ab", "ab", "", "ab \xE8"},
      // A newline in the literal meets the lines that N joins.
      {"UTF8 with a newline", UTF8, "a\nb", "a\\nb", "+", "ab\n\xE8"},
  };
  std::uint64_t state = 16;
  auto next = [&state](std::size_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::size_t>((state >> 33) % n);
  };
  for (const LiteralCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input;
    for (int line = 0; line < 400; ++line) {
      for (std::size_t k = next(40); k > 0; --k) {
        const std::size_t i = next(c.alphabet.size() + 2);
        if (i == c.alphabet.size()) {
          input += c.literal;
        } else if (i == c.alphabet.size() + 1) {
          input += line % 50 == 0 ? std::string(1, '\0') : c.literal;
        } else {
          input += c.alphabet[i];
        }
      }
      input += '\n';
    }
    const std::string join = c.literal.find('\n') != std::string::npos ? "N;" : "";
    varn_test::EditRun fast;
    fast.ctype = c.ctype;
    fast.stdin_text = input;
    fast.scripts = {join + "s/" + c.pattern + "/" + c.replacement + "/g"};
    varn_test::EditRun loop = fast;
    loop.scripts = {join + "s/\\(" + c.pattern + "\\)/" + c.replacement + "/g"};
    const varn_test::EditResult want = varn_test::run_edit(loop);
    const varn_test::EditResult got = varn_test::run_edit(fast);
    EXPECT_EQ(got.child.status, 0);
    EXPECT_EQ(got.child.err, "");
    EXPECT_EQ(got.child.out, want.child.out);
    // The cases must replace something and leave some occurrence alone to show anything.
    EXPECT_NE(got.child.out, input);
  }
}

// s/re/\N/ moves register N and the text after the match in the pattern space; \N\E expands the
// same text through the search loop. Patterns with groups that take no part, empty groups, back
// references and anchors, over lines of characters of one and several bytes, lone lead bytes and
// NULs.
TEST(SubstituteRegister, EqualsTheSearchLoop) {
  struct RegisterCase {
    const char* name;
    CtypeKind ctype;
    std::string alphabet;
  };
  const RegisterCase sets[] = {
      {"SJIS", SJIS, std::string("ab\x82\xA0\x95\x5C\x95", 7) + '\0'},
      {"UTF8", UTF8, std::string("ab\xE8\xA1\xA8\xC3\xA9\xE8", 8) + '\0'},
      {"EUC", EUC, std::string("ab\xA4\xA2\x8F\xA4", 6) + '\0'},
      {"ASCII", ASCII, std::string("ab,\x82", 4) + '\0'},
  };
  const char* const scripts[] = {
      "s/^\\(.....\\).*/\\1/", "s/\\(a*\\)b/\\1/",   "s/a\\(.\\)\\(.\\)/\\2/",
      "s/\\([^a]*\\)$/\\1/",   "s/b\\(\\)/\\1/",     "s/a\\|\\(b\\)/\\1/",
      "s/\\(.\\)\\1/\\1/",     "s/\\(b*\\)*a/\\1/1", "s/.a./\\0/",
  };
  std::uint64_t state = 25;
  auto next = [&state](std::size_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::size_t>((state >> 33) % n);
  };
  for (const RegisterCase& c : sets) {
    std::string input;
    for (int line = 0; line < 300; ++line) {
      for (std::size_t k = next(16); k > 0; --k) input += c.alphabet[next(c.alphabet.size())];
      input += '\n';
    }
    for (const char* script : scripts) {
      SCOPED_TRACE(std::string(c.name) + ", " + script);
      varn_test::EditRun moved;
      moved.ctype = c.ctype;
      moved.stdin_text = input;
      moved.scripts = {script};
      varn_test::EditRun loop = moved;
      std::string looped = script;
      looped.insert(looped.rfind('/'), "\\E");
      loop.scripts = {looped};
      const varn_test::EditResult want = varn_test::run_edit(loop);
      const varn_test::EditResult got = varn_test::run_edit(moved);
      EXPECT_EQ(got.child.status, 0);
      EXPECT_EQ(got.child.err, "");
      EXPECT_EQ(got.child.out, want.child.out);
    }
  }
}

}  // namespace
}  // namespace varn
