// The matcher against an independent, obviously correct oracle: for small extended patterns of
// literals, ".", bracket sets, anchors, groups, "|", "*", "+", "?", "{2}" and "{1,2}", the oracle
// computes the set of end positions of every start by sets of positions (no backtracking) and takes
// the leftmost start and its farthest end. Patterns come from a fixed seed, with up to three levels
// of groups; every subject of up to 5 characters over the alphabet is tried, in ASCII and in
// SJIS with two-byte characters. Only the whole match is compared (group positions follow the
// engine's path).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "match_support.h"
#include "regex/regex_api.h"

namespace varn {
namespace {

using Ends = std::uint32_t;  // bit i: a match can end after character i (at most 31 characters)
using Chars = std::vector<std::string>;  // a subject as its characters

struct Node {
  enum Kind {
    LITERAL,
    ANY,
    SET,
    LINE_BEGIN,
    LINE_END,
    CONCAT,
    ALTERNATION,
    STAR,
    PLUS,
    OPTIONAL,
    INTERVAL
  };
  Kind kind;
  std::string text;      // LITERAL: the character
  Chars members;         // SET: the member characters
  bool negated = false;  // SET: "[^...]"
  int min = 0;           // INTERVAL: bounds
  int max = 0;
  std::vector<std::unique_ptr<Node>> parts;
};

Ends bit(std::size_t i) {
  return Ends{1} << i;
}

// Whether the oracle compares characters without regard to ASCII case (REG_ICASE runs).
bool fold_case = false;

// Two characters are the same, under fold_case when it is set (only single ASCII letters fold).
bool same_char(const std::string& a, const std::string& b) {
  if (!fold_case || a.size() != 1 || b.size() != 1) return a == b;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(a[0]) == lower(b[0]);
}

// The positions where `n` can end when it starts at character `i` of `s`.
Ends ends_from(const Node& n, const Chars& s, std::size_t i);

Ends ends_from_set(const Node& n, const Chars& s, Ends starts) {
  Ends out = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if ((starts >> i) & 1u) out |= ends_from(n, s, i);
  }
  return out;
}

Ends closure(const Node& body, const Chars& s, Ends reached) {
  for (;;) {
    const Ends more = reached | ends_from_set(body, s, reached);
    if (more == reached) return reached;
    reached = more;
  }
}

Ends ends_from(const Node& n, const Chars& s, std::size_t i) {
  switch (n.kind) {
    case Node::LITERAL:
      return i < s.size() && same_char(s[i], n.text) ? bit(i + 1) : 0;
    case Node::ANY:
      return i < s.size() ? bit(i + 1) : 0;
    case Node::SET: {
      if (i >= s.size()) return 0;
      bool member = false;
      for (const std::string& m : n.members) member = member || same_char(m, s[i]);
      return member != n.negated ? bit(i + 1) : 0;
    }
    case Node::LINE_BEGIN:
      return i == 0 ? bit(i) : 0;
    case Node::LINE_END:
      return i == s.size() ? bit(i) : 0;
    case Node::CONCAT: {
      Ends at = bit(i);
      for (const auto& part : n.parts) at = ends_from_set(*part, s, at);
      return at;
    }
    case Node::ALTERNATION: {
      Ends out = 0;
      for (const auto& part : n.parts) out |= ends_from(*part, s, i);
      return out;
    }
    case Node::STAR:
      return closure(*n.parts[0], s, bit(i));
    case Node::PLUS:
      return closure(*n.parts[0], s, ends_from(*n.parts[0], s, i));
    case Node::OPTIONAL:
      return bit(i) | ends_from(*n.parts[0], s, i);
    case Node::INTERVAL: {
      Ends at = bit(i);
      for (int k = 0; k < n.min; ++k) at = ends_from_set(*n.parts[0], s, at);
      Ends out = at;
      for (int k = n.min; k < n.max; ++k) {
        at = ends_from_set(*n.parts[0], s, at);
        out |= at;
      }
      return out;
    }
  }
  return 0;
}

// Random patterns over an alphabet of three characters: the text and the tree built together.
struct Generator {
  Chars alphabet;
  std::mt19937 rng{20261222u};
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  std::unique_ptr<Node> alternation(int depth, std::string* text) {
    auto alt = std::make_unique<Node>();
    alt->kind = Node::ALTERNATION;
    const int count = depth > 0 && pick(3) == 0 ? 2 : 1;
    for (int k = 0; k < count; ++k) {
      if (k > 0) *text += '|';
      alt->parts.push_back(concat(depth, text));
    }
    return alt;
  }

  std::unique_ptr<Node> concat(int depth, std::string* text) {
    auto cat = std::make_unique<Node>();
    cat->kind = Node::CONCAT;
    const int count = 1 + pick(3);
    for (int k = 0; k < count; ++k) cat->parts.push_back(repeated(depth, text));
    return cat;
  }

  // An atom, possibly with one repetition operator. Anchors get none: an operator after an
  // anchor repeats the operand before the anchor, which the tree here does not express.
  std::unique_ptr<Node> repeated(int depth, std::string* text) {
    auto atom = std::make_unique<Node>();
    const int choice = pick(depth > 0 ? 9 : 8);
    if (choice == 8) {
      *text += '(';
      atom = alternation(depth - 1, text);
      *text += ')';
    } else if (choice <= 2) {
      atom->kind = Node::LITERAL;
      atom->text = alphabet[static_cast<std::size_t>(choice)];
      *text += atom->text;
    } else if (choice == 3) {
      atom->kind = Node::ANY;
      *text += '.';
    } else if (choice <= 5) {
      atom->kind = Node::SET;
      atom->negated = choice == 5;
      atom->members = {alphabet[static_cast<std::size_t>(pick(3))],
                       alphabet[static_cast<std::size_t>(pick(3))]};
      *text += atom->negated ? "[^" : "[";
      *text += atom->members[0] + atom->members[1] + "]";
    } else {
      atom->kind = choice == 6 ? Node::LINE_BEGIN : Node::LINE_END;
      *text += choice == 6 ? '^' : '$';
      return atom;
    }
    const int op = pick(8);
    if (op >= 5) return atom;
    auto rep = std::make_unique<Node>();
    const char* const texts[] = {"*", "+", "?", "{2}", "{1,2}"};
    const Node::Kind kinds[] = {Node::STAR, Node::PLUS, Node::OPTIONAL, Node::INTERVAL,
                                Node::INTERVAL};
    rep->kind = kinds[op];
    rep->min = op == 3 ? 2 : 1;
    rep->max = 2;
    *text += texts[op];
    rep->parts.push_back(std::move(atom));
    return rep;
  }
};

std::vector<Chars> all_subjects(const Chars& alphabet, std::size_t max_len) {
  std::vector<Chars> out = {Chars{}};
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].size() == max_len) continue;
    for (const std::string& c : alphabet) {
      Chars longer = out[i];
      longer.push_back(c);
      out.push_back(longer);
    }
  }
  return out;
}

// Compares `patterns` generated patterns on every subject; stops at the first disagreement of
// a pattern and after 10 of them.
void compare_with_oracle(CtypeKind ctype, const Chars& alphabet, int patterns, int cflags) {
  fold_case = (cflags & REG_ICASE) != 0;
  varn_test::CtypeGuard guard(ctype);
  Generator gen{alphabet};
  const std::vector<Chars> subjects = all_subjects(alphabet, 5);
  int disagreements = 0;
  for (int n = 0; n < patterns && disagreements < 10; ++n) {
    std::string text;
    const std::unique_ptr<Node> tree = gen.alternation(3, &text);
    varn_test::Compiled re(text, REG_EXTENDED | cflags);
    ASSERT_EQ(re.code, REG_SUCCESS) << text;
    for (const Chars& chars : subjects) {
      std::string s;
      std::vector<regoff_t> offset = {0};  // byte offset of each character position
      for (const std::string& c : chars) {
        s += c;
        offset.push_back(static_cast<regoff_t>(s.size()));
      }
      regoff_t so = -1;
      regoff_t eo = -1;
      for (std::size_t i = 0; i <= chars.size() && so < 0; ++i) {
        const Ends e = ends_from(*tree, chars, i);
        if (e == 0) continue;
        so = offset[i];
        eo = offset[static_cast<std::size_t>(31 - __builtin_clz(e))];
      }
      regmatch_t m[1] = {{-1, -1}};
      const int r = regexec(&re.buf, s.c_str(), 1, m, 0);
      const bool agree =
          so < 0 ? r == REG_NOMATCH : (r == 0 && m[0].rm_so == so && m[0].rm_eo == eo);
      if (!agree) {
        ++disagreements;
        ADD_FAILURE() << "pattern " << text << " subject \"" << s << "\": oracle (" << so << ","
                      << eo << ") engine " << r << " (" << m[0].rm_so << "," << m[0].rm_eo << ")";
        break;
      }
    }
  }
}

TEST(MatchOracle, WholeMatchAgreesWithTheSetOracleInAscii) {
  compare_with_oracle(ASCII, {"a", "b", "c"}, 2000, 0);
}

// 82 A0 and 82 A2 share their lead byte; sets then hold multi-byte ranges.
TEST(MatchOracle, WholeMatchAgreesWithTheSetOracleInSjis) {
  compare_with_oracle(SJIS, {"a", "\x82\xa0", "\x82\xa2"}, 1000, 0);
}

// Under REG_ICASE "a" and "A" are one letter for literals and sets; 82 41 is a two-byte
// character whose trailing byte is the capital A and never folds.
TEST(MatchOracle, WholeMatchAgreesWithTheSetOracleUnderCaseFolding) {
  compare_with_oracle(ASCII, {"a", "A", "b"}, 600, REG_ICASE);
  compare_with_oracle(SJIS, {"a", "A", "\x82\x41"}, 600, REG_ICASE);
}

// Back references: a pattern is a sequence of elements at the top level, each a group, another
// generated element, or "\N" naming a top-level group closed before it. The oracle walks the
// sequence trying every end of every top-level group (the set oracle gives them), so a back
// reference compares with each text its group could have taken.
struct TopElement {
  std::unique_ptr<Node> node;  // null for a back reference
  int group = 0;               // the number of a top-level group, or the group referred to
};

Ends sequence_ends(const std::vector<TopElement>& elements, std::size_t k, const Chars& s,
                   std::size_t i, std::vector<std::pair<std::size_t, std::size_t>>* caps) {
  if (k == elements.size()) return bit(i);
  const TopElement& e = elements[k];
  if (e.node == nullptr) {
    const auto [from, to] = (*caps)[static_cast<std::size_t>(e.group)];
    std::size_t j = i;
    for (std::size_t c = from; c < to; ++c, ++j) {
      if (j >= s.size() || s[j] != s[c]) return 0;
    }
    return sequence_ends(elements, k + 1, s, j, caps);
  }
  const Ends ends = ends_from(*e.node, s, i);
  Ends out = 0;
  for (std::size_t j = i; j <= s.size(); ++j) {
    if (((ends >> j) & 1u) == 0) continue;
    if (e.group != 0) (*caps)[static_cast<std::size_t>(e.group)] = {i, j};
    out |= sequence_ends(elements, k + 1, s, j, caps);
  }
  return out;
}

TEST(MatchOracle, BackReferencesAgreeWithTheSequenceOracle) {
  fold_case = false;
  Generator gen{{"a", "b", "c"}};
  const std::vector<Chars> subjects = all_subjects(gen.alphabet, 5);
  for (int n = 0; n < 1500; ++n) {
    std::string text;
    std::vector<TopElement> elements;
    std::vector<int> closed;
    const int count = 2 + gen.pick(3);
    for (int k = 0; k < count; ++k) {
      TopElement e;
      const int kind = gen.pick(3);
      if (kind == 0 && !closed.empty()) {
        e.group = closed[static_cast<std::size_t>(gen.pick(static_cast<int>(closed.size())))];
        text += "\\" + std::to_string(e.group);
      } else if (kind <= 1) {
        e.group = 1 + static_cast<int>(std::count(text.begin(), text.end(), '('));
        text += '(';
        e.node = gen.alternation(1, &text);
        text += ')';
        if (e.group <= 9) closed.push_back(e.group);
      } else {
        e.node = gen.repeated(1, &text);
      }
      elements.push_back(std::move(e));
    }
    varn_test::Compiled re(text, REG_EXTENDED);
    ASSERT_EQ(re.code, REG_SUCCESS) << text;
    for (const Chars& s : subjects) {
      std::string subject;
      for (const std::string& c : s) subject += c;
      regoff_t so = -1;
      regoff_t eo = -1;
      std::vector<std::pair<std::size_t, std::size_t>> caps(10);
      for (std::size_t i = 0; i <= s.size() && so < 0; ++i) {
        const Ends e = sequence_ends(elements, 0, s, i, &caps);
        if (e == 0) continue;
        so = static_cast<regoff_t>(i);
        eo = 31 - __builtin_clz(e);
      }
      regmatch_t m[1] = {{-1, -1}};
      const int r = regexec(&re.buf, subject.c_str(), 1, m, 0);
      const bool agree =
          so < 0 ? r == REG_NOMATCH : (r == 0 && m[0].rm_so == so && m[0].rm_eo == eo);
      ASSERT_TRUE(agree) << "pattern " << text << " subject \"" << subject << "\": oracle (" << so
                         << "," << eo << ") engine " << r << " (" << m[0].rm_so << "," << m[0].rm_eo
                         << ")";
    }
  }
}

}  // namespace
}  // namespace varn
