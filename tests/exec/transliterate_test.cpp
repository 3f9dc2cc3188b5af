// Tests of `y` (exec/transliterate.h) over hand-built tables: ASCII in place, the multi-byte sets
// by index and binary search, unmapped characters kept byte for byte, incomplete last characters.
#include "exec/transliterate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "charset/ctype.h"
#include "common/case_random.h"
#include "common/ctype_guard.h"
#include "each_line_alone.h"
#include "exec/editor.h"
#include "exec/line_buffer.h"
#include "script/program_model.h"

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
    const varn_test::CtypeGuard guard(c.ctype);
    std::vector<CharCode> codes(256 + 2 * c.pairs.size());
    for (CharCode i = 0; i < 256; ++i) codes[i] = i;
    for (const Pair& s : c.singles) codes[s.first] = s.second;
    for (std::size_t i = 0; i < c.pairs.size(); ++i) {
      codes[256 + 2 * i] = c.pairs[i].first;
      codes[256 + 2 * i + 1] = c.pairs[i].second;
    }
    Editor editor{};
    LineBuffer& pattern_space = editor.pattern_space;
    line_setup(pattern_space, 4);
    line_add_bytes(pattern_space, c.text.data(), c.text.size());
    pattern_space.has_newline = false;
    transliterate_codes(editor, codes.data(), c.pairs.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pattern_space.bytes), pattern_space.used),
              c.expected);
    EXPECT_FALSE(pattern_space.has_newline);
    editor_release(editor);
  }
}

// The plain reading of `y`, independent of the executor's code: character by character, a linear
// search over the pairs, a changed character encoded with mb_store and every other one copied as
// its bytes; an incomplete last character is copied unchanged.
std::string plain_transliteration(const std::vector<CharCode>& codes, std::size_t pair_count,
                                  const std::string& text) {
  std::string out;
  if (current_ctype == ASCII) {
    // Every byte is a character and becomes the low 8 bits of its entry.
    for (char c : text) out += static_cast<char>(codes[static_cast<unsigned char>(c)] & 0xFF);
    return out;
  }
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = mb_char_length(t[pos]);
    if (length > text.size() - pos) break;
    const CharCode c = mb_fetch(t + pos, nullptr);
    CharCode target = c;
    if (c < 256) {
      target = codes[c];
    } else {
      for (std::size_t i = 0; i < pair_count; ++i) {
        if (codes[256 + 2 * i] == c) target = codes[256 + 2 * i + 1];
      }
    }
    if (target == c) {
      out.append(text, pos, length);
    } else {
      unsigned char encoded[MB_MAX_CHAR_BYTES];
      const unsigned char* end = mb_store(encoded, target);
      out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(end - encoded));
    }
    pos += length;
  }
  out.append(text, pos, std::string::npos);
  return out;
}

// The fast path (byte map, in place where it can) against the plain character-by-character loop,
// over generated tables and texts in every set: lead bytes with and without their trail
// bytes, one-byte characters mapped to one byte, to several bytes and to themselves, texts that end
// inside a character.
TEST(Transliterate, FastPathAgreesWithThePlainLoop) {
  varn_test::CaseRandom random(20261222);
  // Bytes the texts are made of: ASCII letters, a backslash, bytes that are lead bytes or trail
  // bytes in one set or another, and high bytes that stand alone.
  const unsigned char alphabet[] = {'a',  'b',  'c',  'x',  '\\', '|',  0x40, 0x5C, 0x7F, 0x80,
                                    0x81, 0x82, 0x8E, 0x8F, 0x9F, 0xA0, 0xA1, 0xA9, 0xB1, 0xC3,
                                    0xDF, 0xE0, 0xE3, 0xEF, 0xF0, 0xFC, 0xFE, 0xFF};
  // Targets: bytes, and codes that take two, three or four bytes in some set.
  const CharCode targets[] = {'y',  'z',    '\\',   0x7F,   0x80,   0xA9,     0xE9,
                              0xFF, 0x82A0, 0x834A, 0x3042, 0xA4A2, 0x8FA1A1, 0x10FFFF};
  const std::size_t alphabet_size = sizeof alphabet;
  const std::size_t target_count = sizeof targets / sizeof targets[0];
  const CtypeKind sets[] = {SJIS, EUC, UTF8, ASCII};
  std::size_t compared = 0;
  const varn_test::CtypeGuard restore(ASCII);
  for (CtypeKind set : sets) {
    for (int round = 0; round < 300; ++round) {
      std::vector<CharCode> codes(256);
      for (CharCode i = 0; i < 256; ++i) codes[i] = i;
      for (CharCode k = random.below(6); k > 0; --k) {
        codes[alphabet[random.below(alphabet_size)]] = targets[random.below(target_count)];
      }
      // A third of the texts hold only the bytes below 0x80 (the first nine of the alphabet), so
      // that whole blocks of 16 such bytes occur, before, between and after other characters.
      const std::size_t letters = round % 3 == 0 ? 9 : alphabet_size;
      std::string text;
      for (CharCode k = random.below(90); k > 0; --k)
        text += static_cast<char>(alphabet[random.below(letters)]);
      if (round % 6 == 3) text += "\x82\xA0" + text;
      // Pairs for some of the multi-byte characters of the text, sorted and distinct.
      ctype_select(set);
      std::vector<CharCode> sources;
      const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
      for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = mb_char_length(t[pos]);
        if (length > text.size() - pos) break;
        CharCode c = mb_fetch(t + pos, nullptr);
        if (c >= 256 && random.below(2) == 0) sources.push_back(c);
        pos += length;
      }
      std::sort(sources.begin(), sources.end());
      sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
      for (CharCode c : sources) {
        codes.push_back(c);
        codes.push_back(targets[random.below(target_count)]);
      }
      Editor editor{};
      LineBuffer& pattern_space = editor.pattern_space;
      line_setup(pattern_space, 1 + random.below(8));
      line_add_bytes(pattern_space, text.data(), text.size());
      const bool has_newline = round % 2 == 0;
      pattern_space.has_newline = has_newline;
      transliterate_codes(editor, codes.data(), sources.size());
      SCOPED_TRACE(::testing::Message() << "set " << set << " round " << round);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(pattern_space.bytes), pattern_space.used),
                plain_transliteration(codes, sources.size(), text));
      EXPECT_EQ(pattern_space.has_newline, has_newline);
      editor_release(editor);
      compared += 1;
    }
  }
  EXPECT_EQ(compared, 1200u);
}

// A whole block of lines mapped in one pass against each line mapped alone, over generated
// tables of one-byte targets and texts of lines with lead bytes, characters cut off by the end of
// their line, runs of 16 and more bytes below 0x80, and empty lines; in every set where the pass
// applies. Tables it refuses (a target of several bytes, a newline mapped) are counted apart.
TEST(Transliterate, WholeLinesInOnePassEqualEachLineAlone) {
  varn_test::CaseRandom random(77);
  const unsigned char alphabet[] = {'a',  'b',  'c',  'x',  '\n', ' ',  0x40, 0x5C, 0x7F, 0x81,
                                    0x82, 0x8E, 0x8F, 0xA1, 0xB1, 0xDF, 0xE0, 0xFC, 0xFE, 0xFF};
  const CharCode targets[] = {'y', 'z', 'a', 0x7F, 0xB1, 0xFF, '\n', 0x82A0};
  const CtypeKind sets[] = {SJIS, EUC, ASCII, UTF8};
  std::size_t compared = 0;
  std::size_t refused = 0;
  for (CtypeKind set : sets) {
    const varn_test::CtypeGuard guard(set);
    for (int round = 0; round < 400; ++round) {
      std::vector<CharCode> codes(256);
      for (CharCode i = 0; i < 256; ++i) codes[i] = i;
      for (CharCode k = random.below(5); k > 0; --k) {
        codes[alphabet[random.below(sizeof alphabet)]] =
            targets[random.below(sizeof targets / sizeof targets[0])];
      }
      TransTable table{};
      table.codes = codes.data();
      table.pair_count = 0;
      table.map_ready = false;
      if (!transliterates_lines(table)) {
        refused += 1;
        continue;
      }
      const std::size_t letters = round % 2 == 0 ? 6 : sizeof alphabet;  // 'a' to ' ': low bytes
      std::string text;
      for (CharCode k = random.below(120); k > 0; --k)
        text += static_cast<char>(alphabet[random.below(letters)]);
      text += '\n';
      std::string block = text;
      transliterate_lines(table, reinterpret_cast<unsigned char*>(block.data()), block.size());
      const std::string expected = varn_test::edit_each_line_alone(
          text, [&](Editor& editor) { transliterate(editor, table); });
      SCOPED_TRACE(::testing::Message() << "set " << set << " round " << round);
      ASSERT_EQ(block, expected);
      compared += 1;
    }
  }
  EXPECT_GT(compared, 600u);
  EXPECT_GT(refused, 100u);
}

}  // namespace
}  // namespace varn
