// Tests of `y` (exec/transliterate.h) over hand-built tables: ASCII in place, the multi-byte sets
// by index and binary search, unmapped characters kept byte for byte, incomplete last characters.
#include "exec/transliterate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "charset/ctype.h"
#include "exec/line_buffer.h"
#include "exec/workspace.h"

namespace varn {
namespace {

using Pair = std::pair<CharCode, CharCode>;

struct YCase {
  const char* name;
  CtypeKind ctype;
  std::vector<Pair> singles;  // changes to the identity table below 256
  std::vector<Pair> pairs;    // sorted by source
  std::string text;
  std::string expected;
};

// Sources 0x8140, 0x8142, ... 0x81C6 (68 pairs), each mapped to source + 0x100.
std::vector<Pair> many_pairs() {
  std::vector<Pair> pairs;
  for (CharCode c = 0x8140; c <= 0x81C6; c += 2) pairs.push_back({c, c + 0x100});
  return pairs;
}

const YCase y_cases[] = {
    // ASCII: bytes in place, high bytes too.
    {"ASCII letters", ASCII, {{'a', 'A'}, {'b', 'B'}, {'c', 'C'}}, {}, "abcabd", "ABCABd"},
    {"ASCII high bytes are single characters",
     ASCII,
     {{0xE9, 'e'}, {'t', 0x82}},
     {},
     "\xe9t\xe9",
     "e\x82"
     "e"},
    // SJIS: one- and two-byte characters.
    {"SJIS mixed text keeps unmapped characters",
     SJIS,
     {{'a', 'b'}},
     {{0x82A0, 0x82A2}, {0x8341, 'x'}},
     "a\x82\xa0\xb1\x83\x41\x88\x9f",
     "b\x82\xa2\xb1x\x88\x9f"},
    {"SJIS one-byte to two-byte",
     SJIS,
     {{'k', 0x834A}},
     {},
     "kak",
     "\x83\x4a"
     "a\x83\x4a"},
    {"SJIS incomplete last character copied",
     SJIS,
     {{'a', 'b'}},
     {{0x82A0, 'z'}},
     "a\x82",
     "b\x82"},
    {"SJIS trailing byte equal to a mapped letter is not mapped",
     SJIS,
     {{'A', 'Z'}},
     {},
     "\x82\x41"
     "A",
     "\x82\x41Z"},
    // Binary search over many pairs: first, middle, last, between and beyond.
    {"first pair", SJIS, {}, many_pairs(), "\x81\x40", "\x82\x40"},
    {"middle pair", SJIS, {}, many_pairs(), "\x81\x80", "\x82\x80"},
    {"last pair", SJIS, {}, many_pairs(), "\x81\xc6", "\x82\xc6"},
    {"between pairs stays", SJIS, {}, many_pairs(), "\x81\x41", "\x81\x41"},
    {"below and beyond all pairs stay",
     SJIS,
     {},
     many_pairs(),
     "\x81\x3f\x81\xc8",
     "\x81\x3f\x81\xc8"},
    // EUC three-byte characters.
    {"EUC three-byte to two-byte", EUC, {}, {{0x8FA1A1, 0xA4A2}}, "x\x8f\xa1\xa1y", "x\xa4\xa2y"},
    // UTF8: unmapped characters keep their bytes, mapped ones are encoded anew.
    {"UTF8 stray continuation byte kept",
     UTF8,
     {{'a', 0xE9}},
     {},
     "\xa9"
     "a",
     "\xa9\xc3\xa9"},
    {"UTF8 overlong form kept", UTF8, {}, {{0x3042, 'x'}}, "\xc0\x81\xe3\x81\x82", "\xc0\x81x"},
    {"UTF8 two-byte code below 256 by index", UTF8, {{0xE9, 'E'}}, {}, "caf\xc3\xa9", "cafE"},
    {"UTF8 incomplete last character copied", UTF8, {{'a', 'b'}}, {}, "a\xe3\x81", "b\xe3\x81"},
    {"empty pattern space", UTF8, {{'a', 'b'}}, {}, "", ""},
};

TEST(Transliterate, MapsEveryCharacterByTable) {
  for (const YCase& c : y_cases) {
    SCOPED_TRACE(c.name);
    ctype_select(c.ctype);
    std::vector<CharCode> codes(256 + 2 * c.pairs.size());
    for (CharCode i = 0; i < 256; ++i) codes[i] = i;
    for (const Pair& s : c.singles) codes[s.first] = s.second;
    for (std::size_t i = 0; i < c.pairs.size(); ++i) {
      codes[256 + 2 * i] = c.pairs[i].first;
      codes[256 + 2 * i + 1] = c.pairs[i].second;
    }
    line_setup(pattern_space, 4);
    line_add_bytes(pattern_space, c.text.data(), c.text.size());
    pattern_space.has_newline = false;
    transliterate_codes(codes.data(), c.pairs.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pattern_space.bytes), pattern_space.used),
              c.expected);
    EXPECT_FALSE(pattern_space.has_newline);
  }
  ctype_select(ASCII);
}

}  // namespace
}  // namespace varn
