// Tests of scan_for_literal (also prepared), scan_for_byte_range and ascii_run_length
// (regex/literal_scan.h) against plain byte-by-byte searches.
#include "regex/literal_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

using varn::scan_for_literal;

// The first position of `lit` in `text` compared byte by byte, or -1.
long plain_find(const std::string& text, const std::string& lit) {
  if (lit.empty() || lit.size() > text.size()) return -1;
  for (std::size_t p = 0; p + lit.size() <= text.size(); ++p) {
    if (std::memcmp(text.data() + p, lit.data(), lit.size()) == 0) return static_cast<long>(p);
  }
  return -1;
}

long scan(const std::string& text, const std::string& lit) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* hit = scan_for_literal(
      s, text.size(), reinterpret_cast<const unsigned char*>(lit.data()), lit.size());
  return hit == nullptr ? -1 : static_cast<long>(hit - s);
}

// The same search with the literal prepared beforehand (scan_prepared).
long scan_prepared_at(const std::string& text, const std::string& lit) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  varn::PreparedLiteral p;
  varn::prepare_literal(reinterpret_cast<const unsigned char*>(lit.data()), lit.size(), false, &p);
  const unsigned char* hit = varn::scan_prepared(p, s, text.size());
  return hit == nullptr ? -1 : static_cast<long>(hit - s);
}

// Random rounds of a literal against a text over `alphabet`, each scan checked against a plain
// search. Texts take the whole alphabet every third round and its first `text_letters` otherwise;
// every other round takes the literal from the text itself, so that most rounds have a hit.
void expect_scans_like_plain_find(unsigned seed, std::string_view alphabet,
                                  std::size_t text_letters, std::size_t max_text,
                                  std::size_t min_lit, std::size_t lit_lengths) {
  std::mt19937 rng(seed);
  for (int round = 0; round < 20000; ++round) {
    std::string text(rng() % (max_text + 1), alphabet[0]);
    for (char& c : text) c = alphabet[rng() % (round % 3 == 0 ? alphabet.size() : text_letters)];
    std::string lit(min_lit + rng() % lit_lengths, alphabet[0]);
    for (char& c : lit) c = alphabet[rng() % alphabet.size()];
    if (round % 2 == 0 && lit.size() <= text.size()) {
      lit = text.substr(rng() % (text.size() - lit.size() + 1), lit.size());
    }
    SCOPED_TRACE(::testing::Message() << "round " << round);
    ASSERT_EQ(scan(text, lit), plain_find(text, lit));
    ASSERT_EQ(scan_prepared_at(text, lit), plain_find(text, lit));
  }
}

// Literals of 1 to 20 bytes over a three-letter alphabet (so first and last bytes often agree
// where the middle does not), in texts of up to 100 bytes: hits in the 16-byte blocks, across
// them and in the tail the blocks leave, and literals as long as the text or longer.
TEST(LiteralScan, FindsTheFirstOccurrenceLikeAPlainSearch) {
  expect_scans_like_plain_find(7, "ab\x95", 3, 100, 1, 20);
}

// The bytes tested first are the literal's least common ones, wherever they stand in it: an
// alphabet of bytes of different commonness (a space, letters, a digit, a capital, a high byte)
// puts them at its start, middle or end; texts of up to 300 bytes take the 32-byte loop several
// times, then the 16-byte loop and the last bytes one at a time.
TEST(LiteralScan, FindsTheFirstOccurrenceWhateverBytesItTestsFirst) {
  expect_scans_like_plain_find(11, " ek7Q\xe3", 3, 300, 2, 12);
}

// Ranges at the ends of the byte values (where b - low wraps) and in the middle, over texts of
// every byte value, with hits in the blocks, in the tail and nowhere.
TEST(LiteralScan, FindsTheFirstByteOfARangeLikeAPlainSearch) {
  std::mt19937 rng(5);
  for (int round = 0; round < 20000; ++round) {
    std::string text(rng() % 70, 'a');
    for (char& c : text) c = static_cast<char>(rng() % 256);
    unsigned low = rng() % 256;
    unsigned high = low + rng() % (round % 4 == 0 ? 4 : 256 - low);
    if (round % 10 == 0) low = 0;
    if (round % 10 == 1 || high > 255) high = 255;
    long expected = -1;
    for (std::size_t p = 0; p < text.size(); ++p) {
      const auto b = static_cast<unsigned char>(text[p]);
      if (b >= low && b <= high) {
        expected = static_cast<long>(p);
        break;
      }
    }
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* hit = varn::scan_for_byte_range(
        s, text.size(), static_cast<unsigned char>(low), static_cast<unsigned char>(high));
    SCOPED_TRACE(::testing::Message() << "round " << round << " range " << low << "-" << high);
    ASSERT_EQ(hit == nullptr ? -1 : static_cast<long>(hit - s), expected);
  }
}

// Runs of one-byte characters for the dot: texts of up to 200 bytes, mostly letters, with now and
// then a newline, a NUL or a byte of 0x80 and above (one of each is 0x80, which also stands for the
// kinds that do not stop), under the four choices of what stops; stops in the 32- and 16-byte
// blocks and in the last bytes.
TEST(LiteralScan, AsciiRunStopsWhereAPlainLoopStops) {
  std::mt19937 rng(3);
  const char rare[] = {'\n', '\0', '\x80', '\xff', '\x7f'};
  for (int round = 0; round < 20000; ++round) {
    std::string text(rng() % 201, 'a');
    for (char& c : text)
      c = rng() % 60 == 0 ? rare[rng() % 5] : static_cast<char>('a' + rng() % 26);
    const bool newline_stops = (round & 1) != 0;
    const bool nul_stops = (round & 2) != 0;
    std::size_t expected = 0;
    while (expected < text.size()) {
      const auto c = static_cast<unsigned char>(text[expected]);
      if (c >= 0x80 || (newline_stops && c == '\n') || (nul_stops && c == 0)) break;
      ++expected;
    }
    SCOPED_TRACE(::testing::Message() << "round " << round);
    ASSERT_EQ(varn::ascii_run_length(reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size(), newline_stops, nul_stops),
              expected);
  }
}

TEST(LiteralScan, EmptyAndOversizedLiteralsFindNothing) {
  EXPECT_EQ(scan("abc", ""), -1);
  EXPECT_EQ(scan("abc", "abcd"), -1);
  EXPECT_EQ(scan("", "a"), -1);
}

}  // namespace
