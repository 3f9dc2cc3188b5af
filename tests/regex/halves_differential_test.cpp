// The match by lengths of `^\(X*\)L\1$` (regex/matcher_halves.h) against the plain search:
// which programs have the shape, then generated patterns of the shape under every character set
// and flag set, over subjects that are a part, the text and the part again, or nearly so.
// Relies on the test hook regex_plain_search (regex/search.h).
#include "differential_support.h"
#include "regex/matcher_halves.h"

namespace varn {
namespace {

struct ShapeCase {
  const char* pattern;
  int cflags;
  bool found;
};

const ShapeCase shape_cases[] = {
    // The shape: either anchor at each end, the dot or a set in the loop, any text between.
    {"^\\(.*\\)\n\\1$", 0, true},
    {"^\\(.*\\)\\1$", 0, true},
    {"\\`\\([^,]*\\),\\1\\'", 0, true},
    {"^\\([a-c]*\\)ab\\1$", REG_ICASE, true},
    {"^(.*)\n\\1$", REG_EXTENDED, true},
    {"^\\(.*\\)\n\\1$", REG_NOSUB, true},
    // Other programs: "^" and "$" at inner newlines, no end anchor, a loop that must take one
    // character, a loop over a literal or "\w", a second group, a second reference, text after it.
    {"^\\(.*\\)\n\\1$", REG_NEWLINE, false},
    {"^\\(.*\\)\n\\1", 0, false},
    {"\\(.*\\)\n\\1$", 0, false},
    {"^\\(.\\+\\)\n\\1$", 0, false},
    {"^\\(a*\\)\n\\1$", 0, false},
    {"^\\(\\w*\\)\n\\1$", 0, false},
    {"^\\(.*\\)\\(x\\)\\1$", 0, false},
    {"^\\(.*\\)\n\\1\\1$", 0, false},
    {"^\\(.*\\)\n\\1x$", 0, false},
    {"^\\(.*x\\)\n\\1$", 0, false},
};

TEST(HalvesShape, FoundOnlyForTheShape) {
  for (const ShapeCase& c : shape_cases) {
    SCOPED_TRACE(c.pattern);
    varn_test::Compiled re(c.pattern, c.cflags);
    ASSERT_EQ(re.code, REG_SUCCESS);
    HalvesShape shape{};
    find_halves_shape(re.buf, &shape);
    EXPECT_EQ(shape.found, c.found);
  }
}

#ifdef VARN_TEST_HOOKS

using namespace differential;

// The parts of the generated patterns: each loop body, each text between the group and the
// reference (none, a newline, literals of the set in force), each pair of anchors.
const char* const bodies[] = {".", "[^,]", "[a-c]", "[^a]"};
const char* const begins[] = {"^", "\\`"};
const char* const ends[] = {"$", "\\'"};

TEST(HalvesDifferential, MatchByLengthsEqualsPlainSearch) {
  std::mt19937 rng(1224);
  auto pick = [&rng](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  std::size_t compared = 0;
  std::size_t matched = 0;
  for (const Alphabet& a : alphabets) {
    CtypeGuard ctype(a.ctype);
    std::vector<std::string> bodies_here(std::begin(bodies), std::end(bodies));
    bodies_here.push_back(a.sets.back());
    std::vector<std::string> texts = {"", "\n", ",", "\n\n"};
    texts.insert(texts.end(), a.literals.begin(), a.literals.end());
    std::vector<std::string> pieces = a.text;
    pieces.push_back(std::string(1, '\0'));
    for (const FlagCase& f : flag_cases) {
      // REG_NEWLINE programs have another shape (tested above).
      if ((f.cflags & REG_NEWLINE) != 0) continue;
      const bool extended = (f.cflags & REG_EXTENDED) != 0;
      for (int n = 0; n < 60; ++n) {
        const std::string text = texts[pick(texts.size())];
        const std::string pattern = std::string(begins[pick(2)]) + (extended ? "(" : "\\(") +
                                    bodies_here[pick(bodies_here.size())] + "*" +
                                    (extended ? ")" : "\\)") + text + "\\1" + ends[pick(2)];
        SCOPED_TRACE(case_label(a, f.name, pattern));
        CompiledTwice re(pattern, f.cflags);
        ASSERT_EQ(re.plain.code, REG_SUCCESS);
        HalvesShape shape{};
        find_halves_shape(re.planned.buf, &shape);
        ASSERT_TRUE(shape.found);
        for (int k = 0; k < 12; ++k) {
          // A part of the subject's own pieces, then the text, then the part again, or with one
          // piece changed, one more piece, or its ASCII letters in the other case.
          std::string part;
          const std::size_t count = k < 10 ? pick(6) : 100 + pick(200);
          for (std::size_t i = 0; i < count; ++i) part += pieces[pick(pieces.size())];
          std::string copy = part;
          switch (pick(5)) {
            case 0:
              if (!copy.empty()) copy[pick(copy.size())] = 'a';
              break;
            case 1:
              copy += pieces[pick(pieces.size())];
              break;
            case 2:
              for (char& c : copy) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
              }
              break;
            default:
              break;
          }
          const std::string s = part + text + copy;
          {
            PlainSearch plain;
            regmatch_t m[1];
            if (regexec_at(&re.plain.buf, s.data(), s.size(), 0, 1, m, f.eflags) == REG_SUCCESS) {
              ++matched;
            }
          }
          compared += compare_all(&re.plain.buf, &re.planned.buf, s, f.eflags, f.nmatch);
          if (HasFailure()) return;
        }
      }
    }
  }
  // Most subjects are built to match: far fewer matches would mean the generator went wrong.
  EXPECT_GT(matched, 2000u);
  EXPECT_GT(compared, 100000u);
}

#endif

}  // namespace
}  // namespace varn
