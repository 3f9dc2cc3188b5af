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

// One run per character set and form of the visited set, each set with a seed of its own.
class MemoDifferentialBySet : public ::testing::TestWithParam<SetAndForm> {};

TEST_P(MemoDifferentialBySet, EqualsPlainBacktracker) {
  const auto [i, form] = GetParam();
  VisitedSetForm visited(form);
  EXPECT_GE(compare_nested(alphabets[i], seed_for(11, GetParam()), CALLS_PER_SET), CALLS_PER_SET);
}

INSTANTIATE_TEST_SUITE_P(EveryCharacterSet, MemoDifferentialBySet, every_set_and_form(),
                         set_and_form_name);

// Intervals nested up to three deep, the outermost with counts up to 600, over bodies that can
// and cannot match empty: their counts and pass markers multiply into keys of more than 4096
// states at one instruction, which the visited set keeps while they fit its bit budget.
std::string counted_item(bool extended, std::mt19937* rng, int depth) {
  auto pick = [rng](unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(*rng); };
  static const char* const atoms[] = {"a", "b", ".", "[ab]", "a*", "\\b"};
  std::string body;
  if (depth < 2 && pick(3) != 0) {
    body = counted_item(extended, rng, depth + 1);
    if (pick(2) == 0) body += counted_item(extended, rng, depth + 1);
    if (pick(4) == 0) body += "|" + counted_item(extended, rng, depth + 1);
    body = (extended ? "(" : "\\(") + body + (extended ? ")" : "\\)");
  } else {
    body = atoms[pick(6)];
  }
  // Large counts outermost, small ones inside: the product stays within the bit budget for the
  // short subjects below, where the plain backtracker finishes.
  static const unsigned counts[] = {0, 1, 2, 3, 70, 300};
  const unsigned kinds = depth == 0 ? 6 : 4;
  const unsigned m = counts[pick(kinds)];
  const unsigned n = m + counts[pick(kinds)];
  std::string bounds;
  switch (pick(4)) {
    case 0:
      bounds = std::to_string(m);
      break;
    case 1:
      bounds = std::to_string(m) + ",";
      break;
    case 2:
      bounds = std::to_string(m) + "," + std::to_string(n);
      break;
    default:
      return body + "*";
  }
  return body + (extended ? "{" + bounds + "}" : "\\{" + bounds + "\\}");
}

class MemoDifferentialByForm : public ::testing::TestWithParam<VisitedSet> {};

TEST_P(MemoDifferentialByForm, LargeNestedIntervalsEqualPlainBacktracker) {
  VisitedSetForm visited(GetParam());
  std::mt19937 rng(15);
  CtypeGuard ctype(alphabets[0].ctype);
  PlainStepLimit limit;
  std::size_t compared = 0;
  for (int n = 0; n < 400; ++n) {
    const bool extended = n % 2 == 0;
    std::string pattern = counted_item(extended, &rng, 0);
    if (n % 3 == 0) pattern = "a*" + pattern + "b";
    SCOPED_TRACE("pattern \"" + printable(pattern) + "\"");
    Compiled plain_re(pattern, extended ? REG_EXTENDED : 0);
    Compiled memo_re(pattern, extended ? REG_EXTENDED : 0);
    ASSERT_EQ(plain_re.code, memo_re.code);
    if (plain_re.code != REG_SUCCESS) continue;
    for (std::size_t pieces : {0, 2, 5, 9}) {
      compared +=
          compare_all(&plain_re.buf, &memo_re.buf, make_subject(alphabets[0], &rng, pieces), 0, 10);
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(compared, 10000u);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, MemoDifferentialByForm, every_form(), form_name);

#else

TEST(MemoDifferential, NeedsTheTestHooks) {
  GTEST_SKIP() << "built without VARN_TEST_HOOKS: the plain backtracker cannot be selected";
}

#endif

}  // namespace
}  // namespace varn
