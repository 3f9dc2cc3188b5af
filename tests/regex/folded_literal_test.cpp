// find_literal under a fold table (regex/literal_search.h) against find_literal_each_byte, the
// byte-by-byte loop through the table: random texts and literals over bytes that fold and bytes
// that only look as if they might. find_literal reads bytes only, never the character set, so
// one set covers them all; tests/regex/differential_search_test.cpp runs the search around it
// in the four sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

#include "regex/literal_scan.h"
#include "regex/literal_search.h"

namespace varn {
namespace {

// Bytes the texts and literals are made of: the letters of "error" in both cases and one pair
// more, then bytes whose bit 0x20 is all that tells them from another byte that is no letter
// ('@' and '`', '[' and '{', '\' and '|', ']' and '}', '^' and '~', '_' and DEL), bytes next to
// the letters, a high pair of the same kind (C5 and E5, folded by nothing), and a digit, a
// space, a newline and a NUL.
std::string make_fold_alphabet() {
  std::string a =
      "eErRoOzZ@`[{\\|]}^~_\x7f"
      "AaYy\xc5\xe5"
      "0 \n";
  a.push_back('\0');
  return a;
}

const std::string fold_alphabet = make_fold_alphabet();

// The table regcomp builds for REG_ICASE: 'A'-'Z' to lower case, every other byte itself.
struct Fold {
  unsigned char of[256];
};

Fold ascii_fold() {
  Fold f{};
  for (unsigned b = 0; b < 256; ++b) {
    f.of[b] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
  }
  return f;
}

// Tables that fold more than the ASCII letters, or otherwise: find_literal must not take its
// letter-only comparison for them.
Fold with_pairs(Fold f, const std::string& pairs) {
  for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) {
    f.of[static_cast<unsigned char>(pairs[k])] = static_cast<unsigned char>(pairs[k + 1]);
  }
  return f;
}

Fold upper_of_everything() {
  Fold f{};
  for (unsigned b = 0; b < 256; ++b) f.of[b] = static_cast<unsigned char>(b & ~0x20u);
  return f;
}

struct TableCase {
  const char* name;
  Fold fold;
};

const TableCase table_cases[] = {
    {"regcomp's table", ascii_fold()},
    // '@' folds to '`', '[' to '{', and C5 to E5: pairs the letter-only test would miss.
    {"ASCII and non-letter pairs", with_pairs(ascii_fold(), "@`[{\xc5\xe5")},
    // 'e' and 'E' apart, 'z' folded to 'e': a letter that meets another one.
    {"letters apart and across", with_pairs(ascii_fold(), "EEze")},
    {"every byte with bit 0x20 cleared", upper_of_everything()},
};

// One literal hidden in a text, as the search meets it: from a random `from`, at the very end, at
// the positions around the ends of 16- and 32-byte blocks, in texts shorter than one block and
// longer than 256 bytes, with random case changes so that hits are folded ones.
struct Round {
  std::string text;
  std::string lit;
  std::size_t from;
};

Round make_round(std::mt19937* rng, int round) {
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>((*rng)() % n); };
  Round r;
  const std::size_t sizes[] = {8, 40, 80, 300, 600};
  r.text.resize(pick(sizes[round % 5] + 1));
  for (char& c : r.text) c = fold_alphabet[pick(round % 3 == 0 ? fold_alphabet.size() : 6)];
  r.lit.resize(1 + pick(round % 4 == 0 ? 40 : 8));
  for (char& c : r.lit) c = fold_alphabet[pick(fold_alphabet.size())];
  if (round % 2 == 0 && r.lit.size() <= r.text.size()) {
    // Place the literal anywhere, at the very end, or with its first or last byte within one
    // byte of a multiple of 16 (the ends of the 16- and 32-byte blocks).
    const std::size_t room = r.text.size() - r.lit.size();
    const std::size_t edge = 16 * (1 + pick(r.text.size() / 16 + 1));
    std::size_t at = pick(room + 1);
    if (round % 8 == 2) at = room;
    if (round % 8 == 4) at = edge - 1 + pick(3);
    if (round % 8 == 6 && edge >= r.lit.size()) at = edge - r.lit.size() + pick(3);
    at = std::min(at, room);
    for (std::size_t k = 0; k < r.lit.size(); ++k) {
      const char c = r.lit[k];
      const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
      r.text[at + k] = letter && pick(2) == 0 ? static_cast<char>(c ^ 0x20) : c;
    }
  }
  r.from = r.text.empty() || pick(3) != 0 ? 0 : pick(r.text.size() + 1);
  return r;
}

TEST(FoldedLiteral, FindsWhatTheByteByByteLoopFinds) {
  for (const TableCase& t : table_cases) {
    std::mt19937 rng(1225);
    std::size_t hits = 0;
    // Only regcomp's table may take the block search. A plan asks once and keeps the table to
    // search through: the engine's copy of regcomp's table, or the other table itself.
    const bool regcomps = &t == &table_cases[0];
    EXPECT_EQ(literal_fold_for(t.fold.of), regcomps ? FOLD_ASCII : FOLD_TABLE) << t.name;
    const unsigned char* table = literal_table_for(t.fold.of);
    EXPECT_EQ(table == t.fold.of, !regcomps) << t.name;
    for (int round = 0; round < 40000; ++round) {
      const Round r = make_round(&rng, round);
      const auto* s = reinterpret_cast<const unsigned char*>(r.text.data());
      const auto* lit = reinterpret_cast<const unsigned char*>(r.lit.data());
      const std::size_t expected =
          find_literal_each_byte(s, r.from, r.text.size(), lit, r.lit.size(), t.fold.of);
      SCOPED_TRACE(::testing::Message()
                   << t.name << ", round " << round << ", text of " << r.text.size()
                   << ", literal of " << r.lit.size() << ", from " << r.from);
      ASSERT_EQ(find_literal(s, r.from, r.text.size(), lit, r.lit.size(), t.fold.of), expected);
      ASSERT_EQ(find_literal(s, r.from, r.text.size(), lit, r.lit.size(), table), expected);
      if (regcomps) {
        // The block search with the literal prepared beforehand finds the same.
        PreparedLiteral p;
        prepare_literal(lit, r.lit.size(), true, &p);
        const unsigned char* hit = scan_prepared(p, s + r.from, r.text.size() - r.from);
        ASSERT_EQ(hit == nullptr ? NOT_FOUND : static_cast<std::size_t>(hit - s), expected);
      }
      if (expected != NOT_FOUND) ++hits;
    }
    // A fifth of the rounds or more find a hit: fewer would mean rounds that test little.
    EXPECT_GT(hits, 8000u) << t.name;
  }
}

// Hand-made cases under regcomp's table, where a letter-only comparison that went wrong in
// either direction shows.
struct FoldCase {
  const char* name;
  std::string text;
  std::string lit;
  std::size_t from;
  std::size_t expected;
};

std::string pad(std::size_t n) {
  return std::string(n, '-');
}

const FoldCase fold_cases[] = {
    // Bit 0x20 of a byte that is no letter is not a case: no match.
    {"'@' is not '`'", pad(40) + "`rror", "@rror", 0, NOT_FOUND},
    {"'{' is not '['", pad(40) + "x{y", "x[y", 0, NOT_FOUND},
    {"E5 is not C5",
     pad(40) + "\xe5"
               "a",
     "\xc5"
     "a",
     0, NOT_FOUND},
    // A letter's cases are one.
    {"upper case text", pad(40) + "ERROR", "error", 0, 40},
    {"mixed case literal", pad(40) + "error", "ErRoR", 0, 40},
    // The end of the text, in a short text and after whole blocks.
    {"at the end of a short text", "xxerror", "ERROR", 0, 2},
    {"at the end of a long text", pad(300) + "eRRor", "error", 0, 300},
    {"cut off by the end", pad(300) + "erro", "error", 0, NOT_FOUND},
    // Across the end of the first 32-byte block, and from a position past an earlier hit.
    {"straddles a block end", pad(30) + "Error" + pad(40), "error", 0, 30},
    {"from past a hit", "error" + pad(50) + "ERROR", "error", 1, 55},
    {"one letter", pad(70) + "Q", "q", 0, 70},
};

TEST(FoldedLiteral, LettersFoldAndOtherBytesDoNot) {
  const Fold fold = ascii_fold();
  for (const FoldCase& c : fold_cases) {
    SCOPED_TRACE(c.name);
    const auto* s = reinterpret_cast<const unsigned char*>(c.text.data());
    const auto* lit = reinterpret_cast<const unsigned char*>(c.lit.data());
    EXPECT_EQ(find_literal(s, c.from, c.text.size(), lit, c.lit.size(), fold.of), c.expected);
    EXPECT_EQ(find_literal_each_byte(s, c.from, c.text.size(), lit, c.lit.size(), fold.of),
              c.expected);
  }
}

}  // namespace
}  // namespace varn
