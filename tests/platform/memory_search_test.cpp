// Tests of find_bytes (platform/memory_search.cpp), the memmem stand-in: both builds run the same
// table, so the Windows search agrees with the C library's.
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

}  // namespace
}  // namespace varn
