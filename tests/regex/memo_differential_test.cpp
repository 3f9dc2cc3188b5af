// The matcher with its visited set and loop spans against the plain backtracker: patterns from
// the nested grammar (repeated groups of repeated items, empty groups, every interval shape,
// anchors and word operators), under every flag set, searched by regexec, by regexec_at from
// every character start and along the s///g walk; the overall match and every register must
// agree. One test per character set, so that they run side by side.
#include "differential_support.h"

namespace varn {
namespace {

#ifdef VARN_TEST_HOOKS

using namespace differential;

// Bounds the plain backtracker for its lifetime: a call it gives up on is not compared.
struct PlainStepLimit {
  PlainStepLimit() { match_step_limit_for_test = 50000; }
  PlainStepLimit(const PlainStepLimit&) = delete;
  PlainStepLimit& operator=(const PlainStepLimit&) = delete;
  ~PlainStepLimit() { match_step_limit_for_test = 0; }
};

// Compares about `want_calls` calls for alphabet `a`; returns the number compared.
std::size_t compare_nested(const Alphabet& a, std::uint32_t seed, std::size_t want_calls) {
  std::mt19937 rng(seed);
  CtypeGuard ctype(a.ctype);
  PlainStepLimit limit;
  std::size_t compared = 0;
  while (compared < want_calls) {
    for (const FlagCase& f : flag_cases) {
      const std::string pattern =
          PatternMaker(a, (f.cflags & REG_EXTENDED) != 0, &rng, true).make();
      SCOPED_TRACE(std::string(a.name) + ", " + f.name + ", pattern \"" + printable(pattern) +
                   "\"");
      Compiled plain_re(pattern, f.cflags);
      Compiled memo_re(pattern, f.cflags);
      EXPECT_EQ(plain_re.code, memo_re.code);
      if (plain_re.code != REG_SUCCESS) continue;
      for (int k = 0; k < 8; ++k) {
        // Short subjects: the plain backtracker takes exponential time on some of these.
        const std::size_t pieces = std::uniform_int_distribution<std::size_t>(0, 12)(rng);
        compared += compare_all(&plain_re.buf, &memo_re.buf, make_subject(a, &rng, pieces),
                                f.eflags, f.nmatch);
        if (::testing::Test::HasFailure()) return compared;
      }
    }
  }
  return compared;
}

// 300,000 calls per character set, 1.2 million in all.
constexpr std::size_t CALLS_PER_SET = 300000;

TEST(MemoDifferential, AsciiEqualsPlainBacktracker) {
  EXPECT_GE(compare_nested(alphabets[0], 11, CALLS_PER_SET), CALLS_PER_SET);
}

TEST(MemoDifferential, SjisEqualsPlainBacktracker) {
  EXPECT_GE(compare_nested(alphabets[1], 12, CALLS_PER_SET), CALLS_PER_SET);
}

TEST(MemoDifferential, EucEqualsPlainBacktracker) {
  EXPECT_GE(compare_nested(alphabets[2], 13, CALLS_PER_SET), CALLS_PER_SET);
}

TEST(MemoDifferential, Utf8EqualsPlainBacktracker) {
  EXPECT_GE(compare_nested(alphabets[3], 14, CALLS_PER_SET), CALLS_PER_SET);
}

#else

TEST(MemoDifferential, NeedsTheTestHooks) {
  GTEST_SKIP() << "built without VARN_TEST_HOOKS: the plain backtracker cannot be selected";
}

#endif

}  // namespace
}  // namespace varn
