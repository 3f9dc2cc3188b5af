// Tests of charset/ctype.cpp: the four trail-length tables, the set in force, mb_fetch, mb_store,
// mb_char_count and mb_whole_run_end. Every expected value is worked out from the table rows and
// the bit layouts.
#include "charset/ctype.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace varn {
namespace {

using Bytes = std::vector<unsigned char>;

// Recorded before main, when no test has selected a set yet.
const CtypeKind ctype_at_start = current_ctype;
const std::uint8_t* const table_at_start = mb_trail_table;

std::string hex(const Bytes& bytes) {
  std::string out;
  char cell[4];
  for (unsigned char b : bytes) {
    std::snprintf(cell, sizeof cell, "%02X ", b);
    out += cell;
  }
  return out;
}

TEST(CtypeSelection, StartsWithAsciiAndIgnoresUnknownKinds) {
  EXPECT_EQ(ctype_at_start, ASCII);
  EXPECT_EQ(table_at_start, ctype_trail_table(ASCII));
  for (unsigned kind : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(kind);
    ctype_select(kind);
    EXPECT_EQ(current_ctype, kind);
    EXPECT_EQ(mb_trail_table, ctype_trail_table(static_cast<CtypeKind>(kind)));
    // A kind outside 0..3 changes nothing.
    for (unsigned bad : {4u, 7u, 0xFFFFu}) {
      ctype_select(bad);
      EXPECT_EQ(current_ctype, kind);
      EXPECT_EQ(mb_trail_table, ctype_trail_table(static_cast<CtypeKind>(kind)));
    }
  }
}

struct TrailCase {
  CtypeKind kind;
  unsigned byte;
  unsigned trail;
};

const TrailCase trail_cases[] = {
    // ASCII: every byte stands alone.
    {ASCII, 0x00, 0},
    {ASCII, 0x7F, 0},
    {ASCII, 0x80, 0},
    {ASCII, 0xFF, 0},
    // EUC: 80 up leads two bytes, 8F three.
    {EUC, 0x7F, 0},
    {EUC, 0x80, 1},
    {EUC, 0x8E, 1},
    {EUC, 0x8F, 2},
    {EUC, 0x90, 1},
    {EUC, 0xFF, 1},
    // SJIS: the half-width range A0-DF is single-byte.
    {SJIS, 0x7F, 0},
    {SJIS, 0x80, 1},
    {SJIS, 0x9F, 1},
    {SJIS, 0xA0, 0},
    {SJIS, 0xDF, 0},
    {SJIS, 0xE0, 1},
    {SJIS, 0xFF, 1},
    // UTF8: continuation bytes stand alone; FE and FF lead six bytes like FC and FD.
    {UTF8, 0x7F, 0},
    {UTF8, 0x80, 0},
    {UTF8, 0xBF, 0},
    {UTF8, 0xC0, 1},
    {UTF8, 0xDF, 1},
    {UTF8, 0xE0, 2},
    {UTF8, 0xEF, 2},
    {UTF8, 0xF0, 3},
    {UTF8, 0xF7, 3},
    {UTF8, 0xF8, 4},
    {UTF8, 0xFB, 4},
    {UTF8, 0xFC, 5},
    {UTF8, 0xFD, 5},
    {UTF8, 0xFE, 5},
    {UTF8, 0xFF, 5},
};

TEST(TrailTables, RowBoundariesHaveTheirTrailCounts) {
  for (const TrailCase& c : trail_cases) {
    SCOPED_TRACE("set " + std::to_string(c.kind) + " byte " + std::to_string(c.byte));
    EXPECT_EQ(ctype_trail_table(c.kind)[c.byte], c.trail);
    ctype_select(c.kind);
    EXPECT_EQ(mb_char_length(static_cast<unsigned char>(c.byte)), c.trail + 1);
  }
}

// The sum of all 256 entries catches a byte that falls into a gap or a wrong row:
// EUC 127 two-byte leads + one three-byte lead = 129; SJIS 32 + 32 two-byte leads = 64;
// UTF8 32*1 + 16*2 + 8*3 + 4*4 + 4*5 = 124.
TEST(TrailTables, WholeTablesSumToTheirRows) {
  const struct {
    CtypeKind kind;
    unsigned sum;
    unsigned leads;
  } cases[] = {{ASCII, 0, 0}, {EUC, 129, 128}, {SJIS, 64, 64}, {UTF8, 124, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    unsigned sum = 0, leads = 0;
    for (unsigned b = 0; b < 256; ++b) {
      sum += ctype_trail_table(c.kind)[b];
      leads += ctype_trail_table(c.kind)[b] != 0;
    }
    EXPECT_EQ(sum, c.sum);
    EXPECT_EQ(leads, c.leads);
  }
}

struct FetchCase {
  const char* name;
  CtypeKind kind;
  Bytes bytes;  // exactly the bytes of the character: reading past them is a fault
  CharCode code;
};

const FetchCase fetch_cases[] = {
    // SJIS
    {"sjis two-byte", SJIS, {0x82, 0xA0}, 0x82A0},
    {"sjis half-width", SJIS, {0xB1}, 0xB1},
    {"sjis trailing backslash is part of the character", SJIS, {0x81, 0x5C}, 0x815C},
    {"sjis plain byte", SJIS, {0x41}, 0x41},
    // EUC
    {"euc two-byte", EUC, {0x8E, 0xB1}, 0x8EB1},
    {"euc three-byte", EUC, {0x8F, 0xA1, 0xA1}, 0x8FA1A1},
    {"euc trailing bytes are not inspected", EUC, {0x90, 0x00}, 0x9000},
    // UTF8
    {"utf8 three-byte", UTF8, {0xE3, 0x81, 0x82}, 0x3042},
    {"utf8 two-byte", UTF8, {0xC3, 0xA9}, 0xE9},
    {"utf8 lone continuation byte", UTF8, {0x80}, 0x80},
    {"utf8 overlong nul", UTF8, {0xC0, 0x80}, 0},
    {"utf8 four-byte", UTF8, {0xF0, 0x9F, 0x98, 0x80}, 0x1F600},
    {"utf8 six-byte lead FC", UTF8, {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, 0x4000000},
    {"utf8 six-byte lead FF", UTF8, {0xFF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}, 0x7FFFFFFF},
    // E3 keeps 3; 0A gives 0A; 41 gives 01: 3<<12 | 0A<<6 | 01 = 0x3281.
    {"utf8 trailing bytes taken as they come", UTF8, {0xE3, 0x0A, 0x41}, 0x3281},
    // ASCII
    {"ascii splits a sjis pair", ASCII, {0x82}, 0x82},
};

TEST(MbFetch, DecodesOneCharacterAndStopsAfterIt) {
  for (const FetchCase& c : fetch_cases) {
    SCOPED_TRACE(c.name);
    ctype_select(c.kind);
    const unsigned char* next = nullptr;
    EXPECT_EQ(mb_fetch(c.bytes.data(), &next), c.code);
    EXPECT_EQ(next, c.bytes.data() + c.bytes.size());
    EXPECT_EQ(mb_fetch(c.bytes.data(), nullptr), c.code);
  }
}

TEST(MbFetch, AsciiTakesEveryByteAsACharacter) {
  ctype_select(ASCII);
  const unsigned char text[] = {0x82, 0xA0};
  const unsigned char* next = nullptr;
  EXPECT_EQ(mb_fetch(text, &next), 0x82u);
  EXPECT_EQ(mb_fetch(next, &next), 0xA0u);
  EXPECT_EQ(next, text + 2);
}

struct StoreCase {
  const char* name;
  CtypeKind kind;
  CharCode code;
  Bytes bytes;
  bool round_trip;  // mb_fetch of the bytes gives the code back
};

const StoreCase store_cases[] = {
    // Sets other than UTF8: the byte count follows from the value.
    {"sjis one byte", SJIS, 0x41, {0x41}, true},
    {"sjis nul", SJIS, 0, {0x00}, true},
    {"sjis two bytes", SJIS, 0x82A0, {0x82, 0xA0}, true},
    {"euc three bytes", EUC, 0x8FA1A1, {0x8F, 0xA1, 0xA1}, true},
    {"ascii one byte", ASCII, 0x41, {0x41}, true},
    {"ascii four bytes", ASCII, 0x12345678, {0x12, 0x34, 0x56, 0x78}, false},
    {"sjis two bytes, first not a lead", SJIS, 0x0102, {0x01, 0x02}, false},
    // UTF8 at every length boundary.
    {"utf8 7F", UTF8, 0x7F, {0x7F}, true},
    {"utf8 80", UTF8, 0x80, {0xC2, 0x80}, true},
    {"utf8 E9", UTF8, 0xE9, {0xC3, 0xA9}, true},
    {"utf8 7FF", UTF8, 0x7FF, {0xDF, 0xBF}, true},
    {"utf8 800", UTF8, 0x800, {0xE0, 0xA0, 0x80}, true},
    {"utf8 3042", UTF8, 0x3042, {0xE3, 0x81, 0x82}, true},
    {"utf8 FFFF", UTF8, 0xFFFF, {0xEF, 0xBF, 0xBF}, true},
    {"utf8 10000", UTF8, 0x10000, {0xF0, 0x90, 0x80, 0x80}, true},
    {"utf8 1FFFFF", UTF8, 0x1FFFFF, {0xF7, 0xBF, 0xBF, 0xBF}, true},
    {"utf8 200000", UTF8, 0x200000, {0xF8, 0x88, 0x80, 0x80, 0x80}, true},
    {"utf8 3FFFFFF", UTF8, 0x3FFFFFF, {0xFB, 0xBF, 0xBF, 0xBF, 0xBF}, true},
    {"utf8 4000000", UTF8, 0x4000000, {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, true},
    {"utf8 7FFFFFFF", UTF8, 0x7FFFFFFF, {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}, true},
};

TEST(MbStore, WritesTheEncodingAndNothingBeyondIt) {
  for (const StoreCase& c : store_cases) {
    SCOPED_TRACE(c.name);
    ctype_select(c.kind);
    Bytes out(8, 0xEE);
    unsigned char* end = mb_store(out.data(), c.code);
    ASSERT_EQ(static_cast<std::size_t>(end - out.data()), c.bytes.size());
    EXPECT_EQ(hex(Bytes(out.data(), end)), hex(c.bytes));
    EXPECT_EQ(out[c.bytes.size()], 0xEE) << "a byte past the encoding was written";
    if (c.round_trip) {
      EXPECT_EQ(mb_fetch(c.bytes.data(), nullptr), c.code);
    }
  }
}

struct CountCase {
  const char* name;
  CtypeKind kind;
  Bytes bytes;
  std::size_t n;  // the text is exactly the first n bytes
  std::size_t count;
};

const CountCase count_cases[] = {
    {"sjis pair and half of the next", SJIS, {0x82, 0xA0, 0x82}, 3, 1},
    {"sjis two pairs", SJIS, {0x82, 0xA0, 0x82, 0xA2}, 4, 2},
    {"sjis empty", SJIS, {}, 0, 0},
    {"sjis lone lead", SJIS, {0x82}, 1, 0},
    {"sjis mixed widths", SJIS, {0x41, 0xB1, 0x82, 0xA0}, 4, 3},
    {"euc three-byte then two-byte", EUC, {0x8F, 0xA1, 0xA1, 0x8E, 0xB1}, 5, 2},
    {"euc three-byte then a cut one", EUC, {0x8F, 0xA1, 0xA1, 0x8E}, 4, 1},
    {"utf8 cut three-byte", UTF8, {0xE3, 0x81}, 2, 0},
    {"utf8 three-byte then ascii", UTF8, {0xE3, 0x81, 0x82, 0x41}, 4, 2},
    {"ascii counts bytes", ASCII, {0x82, 0xA0}, 2, 2},
};

TEST(MbCharCount, CountsOnlyCharactersThatEndInside) {
  for (const CountCase& c : count_cases) {
    SCOPED_TRACE(c.name);
    ctype_select(c.kind);
    // A heap copy of exactly n bytes, so a read beyond them shows under the sanitizers.
    Bytes text(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(c.n));
    EXPECT_EQ(mb_char_count(text.data(), c.n), c.count);
  }
}

}  // namespace
}  // namespace varn

namespace varn {
namespace {

// A text, a position in it and what a function of (text, position, length) answers there, under
// one set.
struct PositionCase {
  const char* name;
  CtypeKind kind;
  Bytes text;
  std::size_t pos;
  std::size_t want;
};

void expect_answers(const std::vector<PositionCase>& cases,
                    std::size_t (*answer)(const unsigned char*, std::size_t, std::size_t)) {
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ctype_select(c.kind);
    EXPECT_EQ(answer(c.text.data(), c.pos, c.text.size()), c.want);
  }
  ctype_select(ASCII);
}

// What one character is: every set's rule for a lead byte cut by the end of the text, or whose
// trailing bytes hold a newline or a NUL (no character, 0).
TEST(MbWholeCharAt, LeadByteMakesACharacterOnlyWhenItsTrailIsWholeAndClean) {
  const std::vector<PositionCase> cases = {
      {"ASCII high byte is one byte", ASCII, {0x82, 0xA0}, 0, 1},
      {"SJIS whole character", SJIS, {0x82, 0xA0}, 0, 2},
      {"SJIS half-width katakana is one byte", SJIS, {0xB1, 0x41}, 0, 1},
      {"SJIS lead byte at the end", SJIS, {0x41, 0x82}, 1, 0},
      {"SJIS trail is a newline", SJIS, {0x82, '\n'}, 0, 0},
      {"SJIS trail is a NUL", SJIS, {0x82, 0x00}, 0, 0},
      {"EUC whole character", EUC, {0xA4, 0xA2}, 0, 2},
      {"UTF8 three bytes", UTF8, {0xE3, 0x81, 0x82}, 0, 3},
      {"UTF8 cut by the end", UTF8, {0xE3, 0x81}, 0, 0},
      {"UTF8 NUL in the third byte", UTF8, {0xE3, 0x81, 0x00, 0x41}, 0, 0},
      {"UTF8 six-byte form", UTF8, {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, 0, MB_MAX_CHAR_BYTES},
      {"UTF8 continuation byte alone", UTF8, {0x81, 0x41}, 0, 1},
  };
  expect_answers(cases, mb_whole_char_at);
}

// The end of a run of whole characters: the last character decides when the text holds no
// newline or NUL, else the walk does.
TEST(MbWholeRunEnd, EndsAtTheFirstByteThatIsNoWholeCharacter) {
  const std::vector<PositionCase> cases = {
      {"ASCII takes every byte", ASCII, {0x82, 0x00, '\n', 0x95}, 0, 4},
      {"SJIS whole characters, a trail byte that could lead", SJIS, {0x41, 0x95, 0x95}, 0, 3},
      {"SJIS lead byte cut off", SJIS, {0x95, 0x95, 0x95}, 0, 2},
      {"SJIS from the second byte of a character", SJIS, {0x95, 0x95, 0x95}, 1, 3},
      {"SJIS trail byte newline", SJIS, {0x41, 0x95, '\n', 0x41}, 0, 1},
      {"SJIS one-byte newline is a character", SJIS, {'\n', 0x95, 0x5C}, 0, 3},
      {"EUC three-byte character cut off", EUC, {0xA4, 0xA2, 0x8F, 0xA1}, 0, 2},
      {"UTF8 whole", UTF8, {0x41, 0xE8, 0xA1, 0xA8}, 0, 4},
      {"UTF8 cut off", UTF8, {0x41, 0xE8, 0xA1}, 0, 1},
      {"UTF8 lead byte inside a four-byte form", UTF8, {0xF0, 0x41, 0xE8, 0xA1}, 0, 4},
      {"UTF8 NUL in a trail", UTF8, {0xC3, 0x00, 0x41}, 0, 0},
      {"empty", UTF8, {0x41}, 1, 1},
  };
  expect_answers(cases, mb_whole_run_end);
}

// The same over generated texts of lead bytes, trailing bytes, newlines and NULs, from every
// position, against stepping mb_whole_char_at.
TEST(MbWholeRunEnd, EqualsSteppingOverGeneratedTexts) {
  const unsigned char pieces[] = {0x41, 0x5C, '\n', 0x00, 0x82, 0x95, 0xA0, 0xA1,
                                  0xB1, 0xC3, 0xE8, 0xF0, 0x8E, 0x8F, 0xFC, 0x80};
  std::uint32_t seed = 20261225;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (CtypeKind kind : {ASCII, EUC, SJIS, UTF8}) {
    ctype_select(kind);
    for (int n = 0; n < 3000; ++n) {
      Bytes text;
      const std::uint32_t size = next(12);
      // Mostly texts without newline or NUL, which take the decision from the last bytes.
      const std::uint32_t kinds = n % 4 == 0 ? sizeof pieces : sizeof pieces - 2;
      for (std::uint32_t i = 0; i < size; ++i) {
        const unsigned char b = pieces[next(kinds)];
        text.push_back(n % 4 != 0 && (b == '\n' || b == 0x00) ? 0x41 : b);
      }
      for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        std::size_t want = pos;
        while (want < text.size()) {
          const std::size_t step = mb_whole_char_at(text.data(), want, text.size());
          if (step == 0) break;
          want += step;
        }
        ASSERT_EQ(mb_whole_run_end(text.data(), pos, text.size()), want)
            << "set " << kind << ", text " << hex(text) << "from " << pos;
      }
    }
  }
  ctype_select(ASCII);
}

TEST(SjisHalfWidthKatakana, CoversA0ToDFOnly) {
  EXPECT_FALSE(sjis_half_width_katakana(0x7F));
  EXPECT_FALSE(sjis_half_width_katakana(0x9F));
  EXPECT_TRUE(sjis_half_width_katakana(0xA0));
  EXPECT_TRUE(sjis_half_width_katakana(0xDF));
  EXPECT_FALSE(sjis_half_width_katakana(0xE0));
}

}  // namespace
}  // namespace varn
