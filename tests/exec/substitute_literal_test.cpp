// s/literal/text/g, replaced without the search loop (exec/substitute.cpp), against the same
// literal in a group, which takes the search loop: random lines of every character set with the
// literal inside other characters, after lead bytes whose trailing bytes are missing, and beside
// NUL bytes, run through the real compiler and executor.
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

}  // namespace
}  // namespace varn
