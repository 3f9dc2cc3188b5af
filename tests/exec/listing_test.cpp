// Tests of the `l` listing (exec/listing.h): escapes, multi-byte characters per set, malformed
// multi-byte text and the 69-character line limit, listed into an editor's memory output.
#include "exec/listing.h"

#include <gtest/gtest.h>

#include <string>

#include "charset/ctype.h"
#include "common/ctype_guard.h"
#include "exec/editor.h"
#include "support/checked_memory.h"

namespace varn {
namespace {

struct ListCase {
  const char* name;
  CtypeKind ctype;
  std::string text;
  std::string listing;
};

const std::string A68(68, 'a');
const std::string A69(69, 'a');

const ListCase list_cases[] = {
    // Escapes.
    {"tab, backslash and byte 1", ASCII, "a\tb\\\x01", "a\\tb\\\\\\001$\n"},
    {"letters for the bytes 7 to 13", ASCII, "\a\b\t\n\v\f\r", "\\a\\b\\t\\n\\v\\f\\r$\n"},
    {"other control bytes in octal", ASCII, std::string("\0\x1b\x7f", 3), "\\000\\033\\177$\n"},
    {"empty text", ASCII, "", "$\n"},
    {"high bytes in ASCII are octal", ASCII, "\x80\xb1\xff", "\\200\\261\\377$\n"},
    // Multi-byte characters by set.
    {"SJIS two-byte character as it is", SJIS, "x\x82\xa0y", "x\x82\xa0y$\n"},
    {"SJIS one-byte katakana as it is", SJIS, "\xb1\xdf", "\xb1\xdf$\n"},
    {"SJIS lead byte at the end in octal", SJIS, "a\x82", "a\\202$\n"},
    {"SJIS byte 0x80 is a lead byte: cut off", SJIS, "\x80", "\\200$\n"},
    {"EUC two and three-byte characters", EUC, "\xa4\xa2\x8f\xa1\xa1", "\xa4\xa2\x8f\xa1\xa1$\n"},
    {"EUC katakana range is not one-byte", EUC, "\xb1", "\\261$\n"},
    {"EUC three-byte character cut off", EUC, "\x8f\xa1", "\\217\\241$\n"},
    {"UTF8 character as it is", UTF8, "\xe3\x81\x82!", "\xe3\x81\x82!$\n"},
    {"UTF8 stray continuation byte in octal", UTF8, "\xa9", "\\251$\n"},
    // Malformed: a lead byte whose trailing bytes hold a newline or a NUL is one byte.
    {"SJIS lead byte before a newline", SJIS, "\x82\nb", "\\202\\nb$\n"},
    {"SJIS lead byte before a NUL", SJIS, std::string("\x82\0", 2), "\\202\\000$\n"},
    {"UTF8 lead byte with a newline inside", UTF8, "\xe3\x81\n", "\\343\\201\\n$\n"},
    // The line limit: at most 69 characters before the closing backslash.
    {"100 letters", ASCII, std::string(100, 'a'), A69 + "\\\n" + std::string(31, 'a') + "$\n"},
    {"69 letters need no break; $ is not counted", ASCII, A69, A69 + "$\n"},
    {"an octal escape is never split", ASCII, A68 + "\x01", A68 + "\\\n\\001$\n"},
    {"a doubled backslash is never split", ASCII, A68 + "\\", A68 + "\\\n\\\\$\n"},
    {"a two-byte character counts as one", SJIS, A68 + "\x82\xa0" + "b", A68 + "\x82\xa0\\\nb$\n"},
    {"three lines", ASCII, std::string(140, 'z'),
     std::string(69, 'z') + "\\\n" + std::string(69, 'z') + "\\\n" + "zz$\n"},
};

// The listing of `text` under `ctype`, written to an editor's memory output; the capacity the
// editor's listing buffer grew to goes to `scratch` when it is given.
std::string listing_of(const std::string& text, CtypeKind ctype, std::size_t* scratch = nullptr) {
  const varn_test::CtypeGuard guard(ctype);
  Editor editor{};
  LineBuffer out{};
  line_setup(out, 16);
  editor.memory_output = &out;
  list_pattern_space(editor, reinterpret_cast<const unsigned char*>(text.data()), text.size(), 70);
  std::string got(reinterpret_cast<const char*>(out.bytes), out.used);
  if (scratch != nullptr) *scratch = editor.listing.capacity;
  free_checked(out.bytes);
  editor_release(editor);
  return got;
}

TEST(ListPatternSpace, WritesUnambiguousListing) {
  for (const ListCase& c : list_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(listing_of(c.text, c.ctype), c.listing);
  }
}

// A text far beyond 16-bit sizes is listed whole.
TEST(ListPatternSpace, ListsLongTextWhole) {
  std::string text(70000, 'k');
  std::string expected;
  std::size_t left = text.size();
  while (left > 69) {
    expected += std::string(69, 'k') + "\\\n";
    left -= 69;
  }
  expected += std::string(left, 'k') + "$\n";
  EXPECT_EQ(listing_of(text, ASCII), expected);
}

// A listing written in many runs: an SJIS character (width 1) and the byte 1 (the
// escape \001, width 4), 108,000 times. A line breaks where width + w reaches 70: the first line
// takes 13 pairs and a character (66), the escape goes to the next, which takes it and 13 pairs
// (69); the next starts with a character again, so every two lines take 27 pairs.
TEST(ListPatternSpace, ListsTextOfManyOutputRunsWithoutSplittingAPiece) {
  const std::string character = "\x82\xa0";
  const std::string escape = "\\001";
  std::string pairs13;
  for (int i = 0; i < 13; ++i) pairs13 += character + escape;
  const std::string period = pairs13 + character + "\\\n" + escape + pairs13;
  const int periods = 4000;
  std::string text;
  std::string expected;
  for (int i = 0; i < periods * 27; ++i) text += character + "\x01";
  for (int i = 0; i < periods; ++i) expected += period + (i + 1 < periods ? "\\\n" : "$\n");
  std::size_t scratch = 0;
  EXPECT_EQ(listing_of(text, SJIS, &scratch), expected);
  // The 648,000-byte listing went out in runs: its buffer never held all of it.
  EXPECT_LT(scratch, expected.size() / 4);
}

}  // namespace
}  // namespace varn
