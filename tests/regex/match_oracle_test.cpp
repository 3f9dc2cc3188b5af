// The matcher against an independent, obviously correct oracle: for small extended patterns over
// "a", "b", ".", groups, "|", "*", "+" and "?", the oracle computes the set of end positions of
// every start by sets of positions (no backtracking) and takes the leftmost start and its
// farthest end. Patterns are generated from a fixed seed; every subject over {a, b} up to 5
// bytes is tried. Depth 3 of nested groups. Only the whole match is compared (group positions
// follow the engine's path).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "match_support.h"
#include "regex/regex_api.h"

namespace varn {
namespace {

using Ends = std::uint32_t;  // bit i: a match can end at position i (subjects of at most 31 bytes)

struct Node {
  enum Kind { LITERAL, ANY, CONCAT, ALTERNATION, STAR, PLUS, OPTIONAL } kind;
  char c = 0;
  std::vector<std::unique_ptr<Node>> parts;
};

// The positions where `n` can end when it starts at `i` of `s`.
Ends ends_from(const Node& n, const std::string& s, std::size_t i);

Ends ends_from_set(const Node& n, const std::string& s, Ends starts) {
  Ends out = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if ((starts >> i) & 1u) out |= ends_from(n, s, i);
  }
  return out;
}

Ends closure(const Node& body, const std::string& s, Ends reached) {
  for (;;) {
    const Ends more = reached | ends_from_set(body, s, reached);
    if (more == reached) return reached;
    reached = more;
  }
}

Ends ends_from(const Node& n, const std::string& s, std::size_t i) {
  switch (n.kind) {
    case Node::LITERAL:
      return i < s.size() && s[i] == n.c ? Ends{1} << (i + 1) : 0;
    case Node::ANY:
      return i < s.size() ? Ends{1} << (i + 1) : 0;
    case Node::CONCAT: {
      Ends at = Ends{1} << i;
      for (const auto& part : n.parts) at = ends_from_set(*part, s, at);
      return at;
    }
    case Node::ALTERNATION: {
      Ends out = 0;
      for (const auto& part : n.parts) out |= ends_from(*part, s, i);
      return out;
    }
    case Node::STAR:
      return closure(*n.parts[0], s, Ends{1} << i);
    case Node::PLUS:
      return closure(*n.parts[0], s, ends_from(*n.parts[0], s, i));
    case Node::OPTIONAL:
      return (Ends{1} << i) | ends_from(*n.parts[0], s, i);
  }
  return 0;
}

// Random patterns: the text and the tree built together.
struct Generator {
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

  std::unique_ptr<Node> repeated(int depth, std::string* text) {
    std::unique_ptr<Node> atom;
    const int choice = pick(depth > 0 ? 5 : 4);
    if (choice == 4) {
      *text += '(';
      atom = alternation(depth - 1, text);
      *text += ')';
    } else {
      atom = std::make_unique<Node>();
      atom->kind = choice == 3 ? Node::ANY : Node::LITERAL;
      atom->c = choice == 3 ? '.' : (choice == 2 ? 'b' : 'a');
      *text += atom->c;
    }
    const int op = pick(6);
    if (op >= 3) return atom;
    auto rep = std::make_unique<Node>();
    rep->kind = op == 0 ? Node::STAR : op == 1 ? Node::PLUS : Node::OPTIONAL;
    *text += op == 0 ? '*' : op == 1 ? '+' : '?';
    rep->parts.push_back(std::move(atom));
    return rep;
  }
};

std::vector<std::string> all_subjects(std::size_t max_len) {
  std::vector<std::string> out = {""};
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].size() == max_len) continue;
    out.push_back(out[i] + "a");
    out.push_back(out[i] + "b");
  }
  return out;
}

TEST(MatchOracle, WholeMatchAgreesWithTheSetOracle) {
  Generator gen;
  const std::vector<std::string> subjects = all_subjects(5);
  int disagreements = 0;
  for (int n = 0; n < 3000 && disagreements < 10; ++n) {
    std::string text;
    const std::unique_ptr<Node> tree = gen.alternation(3, &text);
    varn_test::Compiled re(text, REG_EXTENDED);
    ASSERT_EQ(re.code, REG_SUCCESS) << text;
    for (const std::string& s : subjects) {
      regoff_t so = -1;
      regoff_t eo = -1;
      for (std::size_t i = 0; i <= s.size() && so < 0; ++i) {
        const Ends e = ends_from(*tree, s, i);
        if (e == 0) continue;
        so = static_cast<regoff_t>(i);
        eo = 31 - __builtin_clz(e);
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

}  // namespace
}  // namespace varn
