// Tests of find_bytes and find_last_byte (platform/memory_search.cpp), the memmem and memrchr
// stand-ins: both builds run the same tables, so the Windows searches agree with the C library's.
#include "platform/memory_search.h"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

TEST(FindBytes, FindsTheFirstOccurrence) {
  struct Case {
    std::string text;
    std::string needle;
    long at;  // -1: not found
  };
  const Case cases[] = {
      {"abcabc", "abc", 0},
      {"xxabcabc", "abc", 2},
      {"aaab", "aab", 1},   // a failed candidate overlaps the real start
      {"abc", "abcd", -1},  // needle longer than the text
      {"abcab", "abd", -1},
      {"ab", "b", 1},  // the needle at the very end
      {"abc", "", 0},  // the empty needle is found at the start
      {"", "", 0},
      {"", "a", -1},
      {std::string("a\0b\0c", 5), std::string("\0c", 2), 3},  // zero bytes are ordinary bytes
      {"\x95\x5c\x95\x5c", "\x5c\x95", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.needle);
    const auto* text = reinterpret_cast<const unsigned char*>(c.text.data());
    const unsigned char* hit =
        find_bytes(text, c.text.size(), reinterpret_cast<const unsigned char*>(c.needle.data()),
                   c.needle.size());
    EXPECT_EQ(hit == nullptr ? -1L : static_cast<long>(hit - text), c.at);
  }
}

TEST(FindLastByte, FindsTheLastOccurrence) {
  struct Case {
    std::string text;
    char byte;
    long at;  // -1: not found
  };
  const Case cases[] = {
      {"a,b,c", ',', 3},
      {",abc", ',', 0},  // at the very start
      {"abc,", ',', 3},  // at the very end
      {"abc", ',', -1},
      {"", ',', -1},
      {std::string("a\0b\0", 4), '\0', 3},
      {std::string(100, 'x') + "\n" + std::string(100, 'y'), '\n', 100},  // past vector widths
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto* text = reinterpret_cast<const unsigned char*>(c.text.data());
    const unsigned char* hit =
        find_last_byte(text, c.text.size(), static_cast<unsigned char>(c.byte));
    EXPECT_EQ(hit == nullptr ? -1L : static_cast<long>(hit - text), c.at);
  }
}

}  // namespace
}  // namespace varn
