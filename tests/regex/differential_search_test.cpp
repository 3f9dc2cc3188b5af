// The planned search against the plain one: generated patterns, flags, character sets and
// subjects (multi-byte text, trailing bytes equal to ASCII letters and backslash, characters cut
// off by the end, long lines), searched by regexec and by regexec_at from every character start
// and on after each match as s///g does; any difference in result or register fails.
// Relies on the test hook regex_plain_search (regex/search.h).
#include "differential_support.h"

namespace varn {
namespace {

#ifdef VARN_TEST_HOOKS

using namespace differential;

TEST(DifferentialSearch, PlannedSearchEqualsPlainSearch) {
  std::mt19937 rng(20261222);
  std::size_t compared = 0;
  std::size_t patterns = 0;
  for (const Alphabet& a : alphabets) {
    CtypeGuard ctype(a.ctype);
    for (const FlagCase& f : flag_cases) {
      for (int n = 0; n < 60; ++n) {
        const std::string pattern = PatternMaker(a, (f.cflags & REG_EXTENDED) != 0, &rng).make();
        SCOPED_TRACE(case_label(a, f.name, pattern));
        CompiledTwice re(pattern, f.cflags);
        ASSERT_EQ(re.plain.code, re.planned.code);
        if (re.plain.code != REG_SUCCESS) continue;
        ++patterns;
        // Mostly short subjects; long lines for patterns without groups, whose repeated
        // groups could take exponential time to backtrack over a long line.
        const bool grouped =
            pattern.find(f.cflags & REG_EXTENDED ? "(" : "\\(") != std::string::npos;
        for (int k = 0; k < (grouped ? 10 : 12); ++k) {
          const std::size_t pieces =
              k < 10 ? std::uniform_int_distribution<std::size_t>(0, grouped ? 8 : 12)(rng)
                     : 150 + k * 20;
          const std::string s = make_subject(a, &rng, pieces);
          compared += compare_all(&re.plain.buf, &re.planned.buf, s, f.eflags, f.nmatch);
          if (HasFailure()) return;
        }
      }
    }
  }
  // The grammar yields mostly valid patterns; far fewer would mean a broken generator.
  EXPECT_GT(patterns, 1000u);
  EXPECT_GT(compared, 50000u);
}

// The benchmark's patterns and the shapes the plan treats apart (set runs, anchors, prefixes,
// loops before a literal or "$"), under every character set and flag set.
TEST(DifferentialSearch, WorkloadPatternsEqualPlainSearch) {
  const char* const patterns[] = {
      "x",
      "connection",
      "error",
      "WARN",
      "\x95\x5C",
      "\xE8\xA1\xA8",
      "[0-9][0-9]*",
      "[0-9]\\+",
      "[^a]\\+",
      "[a-c][^a]*",
      "[^a][^a]*",
      "[\x82\xA0-\x82\xF1][a-c]*",
      "\\w\\w*",
      "[[:alpha:]]*",
      "\\([a-z]*\\) \\([a-z]*\\)",
      "^\\(.*\\),\\(.*\\)$",
      "ERROR.*timeout",
      "in\\|index",
      "^\\(..........\\).*",
      ".*,",
      "a*,",
      "\\(.*\\)b$",
      "[a-c]*b\\(x\\)",
      "x*x",
      ".*\n",
  };
  std::mt19937 rng(99);
  for (const Alphabet& a : alphabets) {
    CtypeGuard ctype(a.ctype);
    for (const FlagCase& f : flag_cases) {
      if ((f.cflags & REG_EXTENDED) != 0) continue;
      for (const char* pattern : patterns) {
        SCOPED_TRACE(case_label(a, f.name, pattern));
        CompiledTwice re(pattern, f.cflags);
        // 95 5C ends in a backslash outside Shift_JIS: an error in every compilation.
        ASSERT_EQ(re.plain.code, re.planned.code);
        if (re.plain.code != REG_SUCCESS) continue;
        for (int k = 0; k < 12; ++k) {
          const std::size_t pieces = k < 10 ? 4 * static_cast<std::size_t>(k) : 300;
          compare_all(&re.plain.buf, &re.planned.buf, make_subject(a, &rng, pieces), f.eflags,
                      f.nmatch);
          if (HasFailure()) return;
        }
      }
    }
  }
}

// A loop over one character followed by what must come next: the exits of the span are found
// by the byte that follows (a literal, possibly folded or multi-byte, a newline, "$") or by a
// test per position (a set, "\w", "\W", the dot), past group ends, before more of the pattern.
// Subjects hold long runs of one-byte characters (so that spans of hundreds of bytes give back many
// times) broken now and then by multi-byte ones and newlines.
TEST(DifferentialSearch, SpanBeforeLiteralEqualsPlainSearch) {
  std::mt19937 rng(1225);
  auto pick = [&rng](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const char* const loops[] = {".*",   ".*", ".*",    "[^,]*",    "[a-c]*",
                               "\\w*", "x*", "[^a]*", ".\\{0,\\}"};
  const char* const tails[] = {"", ".*", "$", "\\(.*\\)$", "[0-9]*", "\\1", "\\>"};
  std::size_t compared = 0;
  for (const Alphabet& a : alphabets) {
    CtypeGuard ctype(a.ctype);
    std::vector<std::string> ones;  // the one-byte pieces of the alphabet's text but newline
    for (const std::string& t : a.text) {
      if (t.size() == 1 && t != "\n" && mb_char_length(static_cast<unsigned char>(t[0])) == 1) {
        ones.push_back(t);
      }
    }
    for (const FlagCase& f : flag_cases) {
      if ((f.cflags & REG_EXTENDED) != 0) continue;
      for (int n = 0; n < 40; ++n) {
        const bool grouped = pick(2) == 0;
        std::string pattern = pick(3) == 0 ? "^" : pick(2) == 0 ? a.literals[pick(3)] : "";
        pattern += grouped ? std::string("\\(") + loops[pick(std::size(loops))] + "\\)"
                           : loops[pick(std::size(loops))];
        switch (pick(6)) {
          case 0:
            pattern += "$";
            break;
          case 1:
            pattern += "\n";
            break;
          case 2:
            pattern += a.sets[pick(a.sets.size())];
            break;
          case 3: {
            const char* const others[] = {"\\w", "\\W", "."};
            pattern += others[pick(3)];
            break;
          }
          default:
            pattern += a.literals[pick(a.literals.size())];
            break;
        }
        pattern += tails[pick(std::size(tails))];
        SCOPED_TRACE(std::string(a.name) + ", " + f.name + ", pattern \"" + printable(pattern) +
                     "\"");
        varn_test::Compiled plain_re(pattern, f.cflags);
        varn_test::Compiled planned_re(pattern, f.cflags);
        ASSERT_EQ(plain_re.code, planned_re.code);
        if (plain_re.code != REG_SUCCESS) continue;
        for (int k = 0; k < 4; ++k) {
          std::string subject;
          const std::size_t pieces = k == 0 ? pick(12) : 100 + pick(400);
          for (std::size_t i = 0; i < pieces; ++i) {
            subject += pick(60) == 0 ? a.text[pick(a.text.size())] : ones[pick(ones.size())];
          }
          compared += compare_all(&plain_re.buf, &planned_re.buf, subject, f.eflags, f.nmatch);
          if (HasFailure()) return;
        }
      }
    }
  }
  EXPECT_GT(compared, 20000u);
}

// Runs of dots and a ".*" over text of every character set: the matcher steps a run of dots
// and a committed ".*" a character at a time in one loop of its own. Subjects mix whole
// characters with lead bytes cut off by the end or followed by a newline or a NUL (no character
// there, for the dot), newlines and NULs, so that runs stop inside them.
TEST(DifferentialSearch, DotRunsEqualPlainSearch) {
  std::mt19937 rng(2512);
  auto pick = [&rng](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const char* const heads[] = {"", "^", "a", "\\(", "x*"};
  const char* const tails[] = {"",    ".*",     ".*$",        "\\(.*\\)", ".*a",
                               "a.*", "\\)*.*", "\\)\\{2\\}", "\\).*",    "[^a].*"};
  const std::string nul(1, '\0');
  std::size_t compared = 0;
  for (const Alphabet& a : alphabets) {
    CtypeGuard ctype(a.ctype);
    std::vector<std::string> pieces = a.text;
    for (const std::string& t : a.text) {
      const auto lead = static_cast<unsigned char>(t[0]);
      if (mb_char_length(lead) > 1) {
        pieces.push_back(t.substr(0, 1) + "\n");  // a lead byte before a newline
        pieces.push_back(t.substr(0, 1) + nul);   // and before a NUL
      }
    }
    pieces.push_back(nul);
    for (const FlagCase& f : flag_cases) {
      if ((f.cflags & REG_EXTENDED) != 0) continue;
      for (int n = 0; n < 40; ++n) {
        const std::string head = heads[pick(std::size(heads))];
        std::string tail = tails[pick(std::size(tails))];
        // A tail that closes a group needs the head that opens one.
        if (head != "\\(" && tail.rfind("\\)", 0) == 0) tail = tail.substr(2);
        if (head == "\\(" && tail.rfind("\\)", 0) != 0) tail = "\\)" + tail;
        const std::string pattern = head + std::string(1 + pick(8), '.') + tail;
        SCOPED_TRACE(case_label(a, f.name, pattern));
        CompiledTwice re(pattern, f.cflags);
        ASSERT_EQ(re.plain.code, REG_SUCCESS);
        for (int k = 0; k < 6; ++k) {
          std::string s;
          const std::size_t count = k < 5 ? pick(20) : 200 + pick(200);
          for (std::size_t i = 0; i < count; ++i) s += pieces[pick(pieces.size())];
          compared += compare_all(&re.plain.buf, &re.planned.buf, s, f.eflags, f.nmatch);
          if (HasFailure()) return;
        }
      }
    }
  }
  EXPECT_GT(compared, 20000u);
}

// A plan built after the matcher has rewritten the program (loop jumps decided, interval counts
// moved) must give the results of a plan built before any match.
TEST(DifferentialSearch, PlanBuiltAfterMatchingEqualsPlainSearch) {
  std::mt19937 rng(7);
  for (const Alphabet& a : alphabets) {
    CtypeGuard ctype(a.ctype);
    for (int n = 0; n < 150; ++n) {
      const std::string pattern = PatternMaker(a, false, &rng).make();
      SCOPED_TRACE(case_label(a, nullptr, pattern));
      CompiledTwice re(pattern, 0);
      if (re.plain.code != REG_SUCCESS) continue;
      const std::string warm = make_subject(a, &rng, 20);
      run(&re.planned.buf, warm, false, 0, 0, 10, true);  // plain: matches, builds no plan
      run(&re.plain.buf, warm, false, 0, 0, 10, true);
      for (int k = 0; k < 6; ++k) {
        const std::string s = make_subject(a, &rng, 10);
        compare_all(&re.plain.buf, &re.planned.buf, s, 0, 10);
        if (HasFailure()) return;
      }
    }
  }
}

#else

TEST(DifferentialSearch, NeedsTheTestHooks) {
  GTEST_SKIP() << "built without VARN_TEST_HOOKS: the plain search cannot be selected";
}

#endif

}  // namespace
}  // namespace varn
