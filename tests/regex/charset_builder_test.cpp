// The character-set builder on a working operand: bitmap members, merged and sorted range
// lists in SJIS, UTF8 and EUC, classes with and without folding, and the compaction.
#include "regex/charset_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "regex/program_format.h"
#include "tests/regex/compile_support.h"

namespace varn {
namespace {

using varn_compile_test::CtypeGuard;
using Range = std::pair<CharCode, CharCode>;

// The fold table of ASCII letters: each capital maps to its small letter.
struct AsciiFold {
  unsigned char table[256];
  AsciiFold() {
    for (unsigned i = 0; i < 256; ++i) {
      // The distance between the cases is 32: 'A' (0x41) becomes 0x61. Every other byte maps to
      // itself, so the table can be indexed with any byte value.
      table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    }
  }
};

// A working operand with room for 16 range entries.
struct Operand {
  // The working layout is a length byte, the full bitmap, a two-byte count and then the range
  // entries. A test that builds more than 16 separate ranges would write past this array.
  unsigned char bytes[CHARSET_WORK_HEADER + 16 * CODE_RANGE_BYTES];
  // charset_start has to run before anything is added, so each Operand begins as an empty set.
  Operand() { charset_start(bytes); }
  std::vector<Range> ranges() const {
    // The count is at this fixed place only while the bitmap has its full width. charset_finish
    // moves the list down, so ranges() must not be used on a finished operand.
    const unsigned char* count = bytes + 1 + CHARSET_BITMAP_BYTES;
    // The count is stored low byte first: 02 00 means two entries.
    const std::size_t n = static_cast<std::size_t>(count[0] | (count[1] << 8));
    std::vector<Range> out;
    for (std::size_t i = 0; i < n; ++i) {
      out.emplace_back(charset_range_start(count + 2, i), charset_range_end(count + 2, i));
    }
    return out;
  }
  // The 1 skips the length byte. For 'a' (0x61) the bitmap byte is 0x61 >> 3 = 12 and the bit 0x61
  // & 7 = 1, so bit 1 of bytes[13] is tested.
  bool has(unsigned c) const { return (bytes[1 + (c >> 3)] >> (c & 7)) & 1; }
  // The bitmap members as a string of "lo-hi" runs in hex, e.g. "20-7F A0-DF".
  std::string members() const {
    std::string out;
    for (unsigned c = 0; c < 256; ++c) {
      if (!has(c)) continue;
      unsigned last = c;
      while (last + 1 < 256 && has(last + 1)) ++last;
      // The longest piece is a space and "XX-XX", seven bytes with its NUL.
      char text[16];
      std::snprintf(text, sizeof text, "%s%02X-%02X", out.empty() ? "" : " ", c, last);
      out += text;
      // The code after the run is either no member or past 255, so the loop can go on behind it.
      c = last;
    }
    return out;
  }
};

// The additions of a case are made in the order given, and the list must be sorted and merged
// whatever that order is. Two ranges merge when they overlap or when one starts right after the
// other ends.
TEST(CharsetBuilder, RangeListStaysSortedAndMerged) {
  struct Case {
    const char* name;
    std::vector<Range> additions;
    std::vector<Range> ranges;
  };
  // In the bridge case 8141-815F touches 8140 from above and 8160 from below and covers 8150, so
  // the three become 8140-8160 while 9000 stays apart. The highest-codes case guards the upper
  // limit: in 32 bits, 0xFFFFFFFF + 1 wraps to 0, so a merge test that adds one to that end would
  // go wrong.
  const Case cases[] = {
      {"character inside a range", {{0x82A0, 0x82A4}, {0x82A2, 0x82A2}}, {{0x82A0, 0x82A4}}},
      {"adjacent ranges merge", {{0x8140, 0x8145}, {0x8146, 0x8150}}, {{0x8140, 0x8150}}},
      {"a gap of one code stays apart",
       {{0x8140, 0x8145}, {0x8146, 0x8150}, {0x8152, 0x8152}},
       {{0x8140, 0x8150}, {0x8152, 0x8152}}},
      {"a covering range swallows all",
       {{0x8160, 0x8170}, {0x8140, 0x8150}, {0x8100, 0x81FF}},
       {{0x8100, 0x81FF}}},
      {"insertions before, between and after",
       {{0x8150, 0x8150}, {0x8140, 0x8140}, {0x8170, 0x8170}, {0x8160, 0x8160}},
       {{0x8140, 0x8140}, {0x8150, 0x8150}, {0x8160, 0x8160}, {0x8170, 0x8170}}},
      {"a bridge merges its neighbours and keeps the rest",
       {{0x8140, 0x8140}, {0x8150, 0x8150}, {0x8160, 0x8160}, {0x9000, 0x9000}, {0x8141, 0x815F}},
       {{0x8140, 0x8160}, {0x9000, 0x9000}}},
      {"touching from below", {{0x8150, 0x8160}, {0x8140, 0x814F}}, {{0x8140, 0x8160}}},
      {"highest codes",
       {{0xFFFFFFF0, 0xFFFFFFFF}, {0xFFFFFFE0, 0xFFFFFFEF}},
       {{0xFFFFFFE0, 0xFFFFFFFF}}},
  };
  CtypeGuard sjis(SJIS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Operand op;
    for (const Range& r : c.additions) {
      EXPECT_EQ(charset_add_range(r.first, r.second, SYNTAX_BASIC, op.bytes, nullptr), 0);
    }
    EXPECT_EQ(op.ranges(), c.ranges);
    // All codes in the table lie above 0xFF, so none of them may leave a bit in the bitmap.
    EXPECT_EQ(op.members(), "");
  }
}

// One range can feed both parts of the operand: single-byte characters go into the bitmap, and
// codes from the first multi-byte code up go into the list. For SJIS, 0x20 to 0x82A0 sets 20-7F
// and A0-DF and lists 8000-82A0. A range ending at 0x7FFF sets bits only.
TEST(CharsetBuilder, RangesSplitAtTheBitmapLimit) {
  struct Case {
    const char* name;
    CtypeKind ctype;
    Range range;
    const char* members;
    std::vector<Range> ranges;
  };
  const Case cases[] = {
      // SJIS lead bytes 80-9F and E0-FF are never bitmap members; half-width A0-DF are.
      {"sjis space to 82A0", SJIS, {0x20, 0x82A0}, "20-7F A0-DF", {{0x8000, 0x82A0}}},
      {"utf8 a to E9", UTF8, {'a', 0xE9}, "61-7F", {{0x80, 0xE9}}},
      {"euc: every high byte leads", EUC, {0x20, 0xA4A2}, "20-7F", {{0x8000, 0xA4A2}}},
      {"ascii: every byte in the bitmap", ASCII, {0x70, 0xFF}, "70-FF", {}},
      {"sjis range ending below the first multi-byte code",
       SJIS,
       {0x41, 0x7FFF},
       "41-7F A0-DF",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same range splits differently in each character set, so the set must be chosen before
    // the range is added.
    CtypeGuard guard(c.ctype);
    Operand op;
    EXPECT_EQ(charset_add_range(c.range.first, c.range.second, SYNTAX_BASIC, op.bytes, nullptr), 0);
    EXPECT_EQ(op.members(), c.members);
    EXPECT_EQ(op.ranges(), c.ranges);
  }
}

// The syntax bits decide whether a reversed range is reported as REG_ERANGE or passed over with 0.
// In both outcomes the operand must stay empty, for single-byte and multi-byte codes alike.
TEST(CharsetBuilder, ReversedRangeAddsNothing) {
  CtypeGuard guard(ASCII);
  Operand with_error;
  EXPECT_EQ(charset_add_range('z', 'a', SYNTAX_BASIC, with_error.bytes, nullptr), REG_ERANGE);
  EXPECT_EQ(with_error.members(), "");
  Operand without_error;
  EXPECT_EQ(charset_add_range('z', 'a', SYN_CLASS_NAMES, without_error.bytes, nullptr), 0);
  EXPECT_EQ(without_error.members(), "");
  Operand multi;
  EXPECT_EQ(charset_add_range(0x8250, 0x8240, SYNTAX_EXTENDED, multi.bytes, nullptr), REG_ERANGE);
  EXPECT_TRUE(multi.ranges().empty());
}

TEST(CharsetBuilder, FoldTableFoldsBitmapMembers) {
  CtypeGuard guard(ASCII);
  const AsciiFold fold;
  Operand op;
  charset_add_range('A', 'C', SYNTAX_BASIC, op.bytes, fold.table);
  charset_add_range('x', 'x', SYNTAX_BASIC, op.bytes, fold.table);
  // Only the folded form is stored: A-C sets 61-63 and leaves 41-43 clear, while 'x' is already
  // small and stays 78.
  EXPECT_EQ(op.members(), "61-63 78-78");
}

// Folding acts differently here than on ranges: a folded "upper" or "lower" takes in the letters
// of both cases instead of the small ones alone. Classes without letters, such as digit, do not
// change.
TEST(CharsetBuilder, ClassesSetTheirMembers) {
  struct Case {
    const char* name;
    CharClass cls;
    bool fold;
    const char* members;
  };
  const Case cases[] = {
      {"alnum", CLASS_ALNUM, false, "30-39 41-5A 61-7A"},
      {"alpha", CLASS_ALPHA, false, "41-5A 61-7A"},
      {"blank", CLASS_BLANK, false, "09-09 20-20"},
      {"cntrl", CLASS_CNTRL, false, "00-1F 7F-7F"},
      {"digit", CLASS_DIGIT, false, "30-39"},
      {"graph", CLASS_GRAPH, false, "21-7E"},
      {"lower", CLASS_LOWER, false, "61-7A"},
      {"print", CLASS_PRINT, false, "20-7E"},
      {"punct", CLASS_PUNCT, false, "21-2F 3A-40 5B-60 7B-7E"},
      {"space", CLASS_SPACE, false, "09-0D 20-20"},
      {"upper", CLASS_UPPER, false, "41-5A"},
      {"xdigit", CLASS_XDIGIT, false, "30-39 41-46 61-66"},
      {"upper folded names all letters", CLASS_UPPER, true, "41-5A 61-7A"},
      {"lower folded names all letters", CLASS_LOWER, true, "41-5A 61-7A"},
      {"digit folded unchanged", CLASS_DIGIT, true, "30-39"},
  };
  const AsciiFold fold;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Operand op;
    charset_add_class(c.cls, op.bytes, c.fold ? fold.table : nullptr);
    EXPECT_EQ(op.members(), c.members);
    // Classes are held in the bitmap alone and add nothing to the range list.
    EXPECT_TRUE(op.ranges().empty());
  }
}

// The misses are near ones: "alph" is a prefix of a real name, "alphab" runs past one, and "UPPER"
// differs only in case.
TEST(CharsetBuilder, ClassNamesAreLookedUpExactly) {
  struct Case {
    const char* name;
    bool found;
    CharClass cls;
  };
  const Case cases[] = {
      {"alnum", true, CLASS_ALNUM}, {"xdigit", true, CLASS_XDIGIT}, {"space", true, CLASS_SPACE},
      {"alph", false, CLASS_ALNUM}, {"alphab", false, CLASS_ALNUM}, {"UPPER", false, CLASS_ALNUM},
      {"", false, CLASS_ALNUM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The xdigit and space cases expect something other than this starting value, so they show
    // that the lookup stores its result.
    CharClass got = CLASS_ALNUM;
    const std::string name = c.name;
    EXPECT_EQ(charset_class_lookup(reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                                   &got),
              c.found);
    // After a miss the output is not looked at, and the cls given in those rows is only a filler.
    if (c.found) {
      EXPECT_EQ(got, c.cls);
    }
  }
}

TEST(CharsetBuilder, FinishCompactsTheOperand) {
  CtypeGuard guard(SJIS);
  // Only 'a': bitmap byte 12 holds bit 1, so the length byte is 13 and the operand 16 bytes.
  Operand only_a;
  charset_add_range('a', 'a', SYNTAX_BASIC, only_a.bytes, nullptr);
  // The 16 bytes are the length byte, 13 bitmap bytes and the two-byte count; the zero bytes at
  // the end of the bitmap are dropped.
  EXPECT_EQ(charset_finish(only_a.bytes), 16u);
  EXPECT_EQ(only_a.bytes[0], 13);
  // Bitmap byte 12 sits at index 13, behind the length byte, and bit 1 has the value 0x02.
  EXPECT_EQ(only_a.bytes[13], 0x02);
  EXPECT_EQ(only_a.bytes[14], 0);  // count 0
  EXPECT_EQ(only_a.bytes[15], 0);

  // Only ranges: length byte 0, then the count and the entries moved down behind it.
  Operand only_ranges;
  charset_add_range(0x82A0, 0x82F1, SYNTAX_BASIC, only_ranges.bytes, nullptr);
  charset_add_range(0x8340, 0x8340, SYNTAX_BASIC, only_ranges.bytes, nullptr);
  // The 3 is the length byte and the count, the 16 two entries of 8 bytes.
  EXPECT_EQ(charset_finish(only_ranges.bytes), 3u + 16u);
  // The count is low byte first, but each code is four bytes with the high byte first, start
  // before end. The explicit length 19 is needed because the literal contains zero bytes.
  const std::string expected(
      "\x00\x02\x00\x00\x00\x82\xA0\x00\x00\x82\xF1\x00\x00\x83\x40\x00\x00\x83\x40", 19);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(only_ranges.bytes), 19), expected);
  EXPECT_EQ(charset_operand_length(only_ranges.bytes), 19u);

  // A member at 0xDF keeps the whole 28-byte bitmap and the list follows it.
  Operand high;
  charset_add_range(0xDF, 0xDF, SYNTAX_BASIC, high.bytes, nullptr);
  charset_add_range(0x8140, 0x8140, SYNTAX_BASIC, high.bytes, nullptr);
  // 0xDF >> 3 is 27, so bitmap bytes 0 to 27 are kept. With the length byte, the count and one
  // 8-byte entry the operand takes 39 bytes.
  EXPECT_EQ(charset_finish(high.bytes), 1u + 28u + 2u + 8u);
  // From here the charset_ functions do the reading, since they follow the shortened layout, which
  // has() and ranges() do not.
  EXPECT_TRUE(charset_bitmap_has(high.bytes, 0xDF));
  EXPECT_EQ(charset_range_count(high.bytes), 1u);
  EXPECT_EQ(charset_range_start(charset_ranges(high.bytes), 0), 0x8140u);
}

}  // namespace
}  // namespace varn
