// The matcher's visited set on programs with back references, against the plain backtracker:
// generated patterns whose numbered groups sit under *, +, ? and intervals, in alternatives,
// nested and repeated, with references after, inside and ahead of them, under every flag set and
// character set; the answer and every register must agree. Also that the set is in use.
#include <cstring>

#include "differential_support.h"
#include "regex/matcher_memo.h"

namespace varn {
namespace {

#ifdef VARN_TEST_HOOKS

using namespace differential;

// Bounds the plain backtracker for its lifetime: a call it gives up on is not compared.
struct PlainStepLimit {
  explicit PlainStepLimit(std::size_t steps) { match_step_limit_for_test = steps; }
  PlainStepLimit(const PlainStepLimit&) = delete;
  PlainStepLimit& operator=(const PlainStepLimit&) = delete;
  ~PlainStepLimit() { match_step_limit_for_test = 0; }
};

// Patterns built around numbered groups and references to them. A reference may name a group
// that is not yet closed, not yet opened, or absent (then the compiler may refuse the pattern,
// and both sides must refuse it alike).
class BackrefMaker {
 public:
  BackrefMaker(const Alphabet& a, bool extended, std::mt19937* rng)
      : a_(a), extended_(extended), rng_(*rng) {}

  std::string make() {
    groups_ = 0;
    std::string out = sequence(0);
    // Most patterns end with a reference, the shape that explodes after a repeated group.
    if (pick(3) != 0) out += reference();
    if (pick(3) == 0) out += a_.literals[pick(3)];
    return out;
  }

 private:
  unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }

  std::string open() const { return extended_ ? "(" : "\\("; }
  std::string close() const { return extended_ ? ")" : "\\)"; }
  std::string bar() const { return extended_ ? "|" : "\\|"; }

  std::string reference() {
    const unsigned limit = groups_ + 1 < 4 ? groups_ + 1 : 4;
    return "\\" + std::to_string(1 + pick(limit));
  }

  std::string sequence(int depth) {
    std::string out;
    const unsigned items = 1 + pick(depth == 0 ? 4 : 3);
    for (unsigned i = 0; i < items; ++i) out += item(depth);
    return out;
  }

  std::string item(int depth) {
    std::string atom;
    switch (pick(depth < 2 ? 9 : 6)) {
      case 0:
      case 1:
        atom = a_.literals[pick(3)];  // a, b, c: many ways to split a run
        break;
      case 2:
        atom = pick(2) == 0 ? "." : any(a_.sets);
        break;
      case 3:
        atom = any(a_.literals);
        break;
      case 4:
      case 5:
        atom = reference();
        break;
      default: {
        ++groups_;
        std::string body = sequence(depth + 1);
        while (pick(4) == 0) body += bar() + sequence(depth + 1);
        atom = open() + body + close();
        break;
      }
    }
    static const char* const basic_ops[] = {"*",         "\\+",      "\\?",      "\\{2\\}",
                                            "\\{0,2\\}", "\\{1,\\}", "\\{2,3\\}"};
    static const char* const extended_ops[] = {"*", "+", "?", "{2}", "{0,2}", "{1,}", "{2,3}"};
    const unsigned op = pick(12);
    if (op >= 7) return atom;
    return atom + (extended_ ? extended_ops[op] : basic_ops[op]);
  }

  const std::string& any(const std::vector<std::string>& v) {
    return v[pick(static_cast<unsigned>(v.size()))];
  }

  const Alphabet& a_;
  bool extended_;
  std::mt19937& rng_;
  unsigned groups_ = 0;
};

// Subjects mostly of the pattern's first letters, so that references find their text, with now
// and then a piece of the set's own text (multi-byte and cut-off characters included).
std::string backref_subject(const Alphabet& a, std::mt19937* rng, std::size_t pieces) {
  std::string out;
  for (std::size_t i = 0; i < pieces; ++i) {
    const unsigned k = std::uniform_int_distribution<unsigned>(0, 9)(*rng);
    if (k < 7) {
      out += a.literals[k % 3];
    } else {
      out += a.text[std::uniform_int_distribution<std::size_t>(0, a.text.size() - 1)(*rng)];
    }
  }
  return out;
}

// Whether the last searches of `re` kept a visited set keyed by the spans of its groups.
bool keyed_by_spans(const PatternBuffer& re) {
  const MemoSet* set = search_workspace()->memo;
  if (set == nullptr) return false;
  for (const MemoLayout& l : set->layouts) {
    if (l.program == re.program && l.usable && l.span_keys) return true;
  }
  return false;
}

// Compares about `want_calls` calls for alphabet `a`; returns the number compared. Most of the
// patterns must have been searched with span keys, or the comparison would prove little.
std::size_t compare_backrefs(const Alphabet& a, std::uint32_t seed, std::size_t want_calls) {
  std::mt19937 rng(seed);
  CtypeGuard ctype(a.ctype);
  PlainStepLimit limit(50000);
  std::size_t compared = 0;
  std::size_t patterns = 0;
  std::size_t keyed = 0;
  while (compared < want_calls) {
    for (const FlagCase& f : flag_cases) {
      const std::string pattern = BackrefMaker(a, (f.cflags & REG_EXTENDED) != 0, &rng).make();
      SCOPED_TRACE(case_label(a, f.name, pattern));
      Compiled plain_re(pattern, f.cflags);
      Compiled memo_re(pattern, f.cflags);
      EXPECT_EQ(plain_re.code, memo_re.code);
      if (plain_re.code != REG_SUCCESS) continue;
      ++patterns;
      bool spans = false;
      for (int k = 0; k < 6; ++k) {
        const std::size_t pieces = std::uniform_int_distribution<std::size_t>(0, 14)(rng);
        compared += compare_all(&plain_re.buf, &memo_re.buf, backref_subject(a, &rng, pieces),
                                f.eflags, f.nmatch);
        if (::testing::Test::HasFailure()) return compared;
        spans = spans || keyed_by_spans(memo_re.buf);
      }
      if (spans) ++keyed;
    }
  }
  EXPECT_GE(keyed * 4, patterns) << keyed << " of " << patterns << " patterns keyed by spans";
  return compared;
}

constexpr std::size_t CALLS_PER_SET = 200000;

// One run per character set and form of the visited set, each set with a seed of its own.
class MemoBackrefDifferentialBySet : public ::testing::TestWithParam<SetAndForm> {};

TEST_P(MemoBackrefDifferentialBySet, EqualsPlainBacktracker) {
  const auto [i, form] = GetParam();
  VisitedSetForm visited(form);
  EXPECT_GE(compare_backrefs(alphabets[i], seed_for(21, GetParam()), CALLS_PER_SET), CALLS_PER_SET);
}

INSTANTIATE_TEST_SUITE_P(EveryCharacterSet, MemoBackrefDifferentialBySet, every_set_and_form(),
                         set_and_form_name);

// The shapes that took exponential time, on every subject up to 12 characters over a, b, c and
// x: a reference after a repeated group, to a group that repeats, to one inside another.
class MemoBackrefDifferentialByForm : public ::testing::TestWithParam<VisitedSet> {};

TEST_P(MemoBackrefDifferentialByForm, RepeatedGroupShapesOnEverySubject) {
  VisitedSetForm visited(GetParam());
  CtypeGuard ctype(ASCII);
  PlainStepLimit limit(200000);
  static const char* const patterns[] = {
      "\\(a*\\)*\\1bc",    "\\(a*\\)*\\1",        "\\(.*\\)*..\\(\\1.b*\\)", "\\(.*.*\\)*...\\1",
      "\\(a\\|b*\\)*\\1x", "\\(ab*\\)\\+\\1",     "\\(a*\\)\\{2,3\\}\\1b",   "\\(\\(a*\\)b\\)*\\2",
      "\\(a*\\)*b\\1*",    "\\(a*\\)*\\(\\1\\)*c"};
  const char letters[] = {'a', 'b', 'c', 'x'};
  std::size_t compared = 0;
  for (const char* pattern : patterns) {
    SCOPED_TRACE(std::string("pattern \"") + printable(pattern) + "\"");
    for (int flags : {0, REG_ICASE}) {
      Compiled plain_re(pattern, flags);
      Compiled memo_re(pattern, flags);
      ASSERT_EQ(plain_re.code, REG_SUCCESS);
      for (std::size_t n = 0; n <= 6; ++n) {
        std::size_t total = 1;
        for (std::size_t i = 0; i < n; ++i) total *= 4;
        for (std::size_t code = 0; code < total; ++code) {
          std::string s;
          for (std::size_t c = code, i = 0; i < n; ++i, c /= 4) s += letters[c % 4];
          compared += compare_all(&plain_re.buf, &memo_re.buf, s, 0, 10);
          if (HasFailure()) return;
        }
      }
      for (const char* s : {"aaaaaaaaaaaabc", "aaaaaaaaaaaaxbc", "aaaaaaaaaaaabaaaaaaaaaaab"}) {
        compared += compare_all(&plain_re.buf, &memo_re.buf, s, 0, 10);
        if (HasFailure()) return;
      }
    }
  }
  EXPECT_GT(compared, 50000u);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, MemoBackrefDifferentialByForm, every_form(), form_name);

// The visited set is in force for these programs: with the plain backtracker bounded to far
// fewer steps than it needs on 40 a's, the search still answers.
TEST(MemoBackrefDifferential, RepeatedGroupThenReferenceIsPolynomial) {
  CtypeGuard ctype(ASCII);
  PlainStepLimit limit(100000);
  const std::string a40(40, 'a');
  struct Case {
    const char* pattern;
    std::string subject;
    int rc;
    regoff_t so, eo;  // the whole match, when there is one
  } const cases[] = {
      // The group matches empty at 41, and so does its reference.
      {"\\(a*\\)*\\1bc", a40 + "xbc", REG_SUCCESS, 41, 43},
      {"^\\(a*\\)*\\1bc", a40 + "xbc", REG_NOMATCH, 0, 0},
      {"^\\(.*\\)*..\\(\\1.b*\\)c", a40 + "x", REG_NOMATCH, 0, 0},
      {"^\\(.*.*\\)*...\\1x", a40, REG_NOMATCH, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    Compiled re(c.pattern, 0);
    ASSERT_EQ(re.code, REG_SUCCESS);
    regmatch_t regs[3];
    EXPECT_EQ(regexec(&re.buf, c.subject.c_str(), 3, regs, 0), c.rc);
    if (c.rc == REG_SUCCESS) {
      EXPECT_EQ(regs[0].rm_so, c.so);
      EXPECT_EQ(regs[0].rm_eo, c.eo);
    }
    PlainSearch plain;
    EXPECT_EQ(regexec(&re.buf, c.subject.c_str(), 3, regs, 0), REG_ESPACE);
  }
}

#else

TEST(MemoBackrefDifferential, NeedsTheTestHooks) {
  GTEST_SKIP() << "built without VARN_TEST_HOOKS: the plain backtracker cannot be selected";
}

#endif

}  // namespace
}  // namespace varn
