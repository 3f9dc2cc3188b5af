// Tests of the LineBuffer operations (exec/line_buffer.h): growth sizes, copies, joins, swaps.
#include "exec/line_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

std::string text_of(const LineBuffer& line) {
  return std::string(reinterpret_cast<const char*>(line.bytes), line.used);
}

LineBuffer make_line(const std::string& text, std::size_t capacity, bool has_newline) {
  LineBuffer line;
  line_setup(line, capacity);
  line_add_bytes(line, text.data(), text.size());
  line.has_newline = has_newline;
  return line;
}

TEST(LineBuffer, SetupGivesEmptyLineWithNewline) {
  LineBuffer line;
  line_setup(line, 50);
  EXPECT_EQ(line.used, 0u);
  EXPECT_EQ(line.capacity, 50u);
  EXPECT_EQ(line.cursor, nullptr);
  EXPECT_TRUE(line.has_newline);
}

// Growth: doubling while doubling covers the request, else exactly used + n.
struct GrowCase {
  const char* name;
  std::size_t capacity;  // starting capacity
  std::size_t first;     // bytes already held
  std::size_t added;     // bytes appended
  std::size_t expected_capacity;
};
const GrowCase grow_cases[] = {
    {"fits without growing", 50, 10, 40, 50},
    {"one byte over doubles", 50, 50, 1, 100},
    {"doubling exactly enough", 50, 30, 70, 100},
    {"doubling not enough takes used + n", 50, 30, 71, 101},
    {"zero capacity grows to the request", 0, 0, 7, 7},
};

TEST(LineBuffer, GrowsByDoublingOrExactly) {
  for (const GrowCase& c : grow_cases) {
    SCOPED_TRACE(c.name);
    std::string first(c.first, 'a');
    std::string added(c.added, 'b');
    LineBuffer line = make_line(first, c.capacity, true);
    line_add_bytes(line, added.data(), added.size());
    EXPECT_EQ(line.capacity, c.expected_capacity);
    EXPECT_EQ(text_of(line), first + added);
  }
}

TEST(LineBuffer, PutNulGrowsAFullBufferAndKeepsUsed) {
  LineBuffer line = make_line("abcd", 4, true);
  line_put_nul(line);
  EXPECT_EQ(line.used, 4u);
  EXPECT_EQ(line.capacity, 8u);
  EXPECT_EQ(line.bytes[4], 0);
  EXPECT_EQ(text_of(line), "abcd");
}

TEST(LineBuffer, AssignCopiesTextAndFlagAndGrowsToExactSize) {
  LineBuffer src = make_line("hello world", 50, false);
  LineBuffer dst = make_line("xy", 5, true);
  line_assign(src, dst);
  EXPECT_EQ(text_of(dst), "hello world");
  EXPECT_FALSE(dst.has_newline);
  EXPECT_EQ(dst.capacity, 11u);
  // An empty source empties the destination and keeps its storage.
  LineBuffer empty = make_line("", 50, true);
  line_assign(empty, dst);
  EXPECT_EQ(dst.used, 0u);
  EXPECT_TRUE(dst.has_newline);
  EXPECT_EQ(dst.capacity, 11u);
}

TEST(LineBuffer, JoinAddsNewlineAndSourceAndTakesItsFlag) {
  struct JoinCase {
    const char* name;
    const char* dst;
    const char* src;
    bool src_newline;
    const char* expected;
  };
  const JoinCase cases[] = {
      {"two texts", "one", "two", false, "one\ntwo"},
      {"empty source still adds the newline", "one", "", true, "one\n"},
      {"empty destination", "", "two", true, "\ntwo"},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    LineBuffer src = make_line(c.src, 50, c.src_newline);
    LineBuffer dst = make_line(c.dst, 3, !c.src_newline);
    line_join(src, dst);
    EXPECT_EQ(text_of(dst), c.expected);
    EXPECT_EQ(dst.has_newline, c.src_newline);
  }
}

TEST(LineBuffer, SwapExchangesStorageAndFlags) {
  LineBuffer a = make_line("first", 50, true);
  LineBuffer b = make_line("second line", 20, false);
  unsigned char* a_bytes = a.bytes;
  swap_lines(a, b);
  EXPECT_EQ(text_of(a), "second line");
  EXPECT_FALSE(a.has_newline);
  EXPECT_EQ(a.capacity, 20u);
  EXPECT_EQ(text_of(b), "first");
  EXPECT_TRUE(b.has_newline);
  EXPECT_EQ(b.bytes, a_bytes);
}

// Texts far beyond 16-bit sizes are held whole.
TEST(LineBuffer, HoldsTextsBeyondSixteenBits) {
  std::string big(200000, 'q');
  big[123456] = 'Z';
  LineBuffer line = make_line("", 50, true);
  for (std::size_t pos = 0; pos < big.size(); pos += 1000)
    line_add_bytes(line, big.data() + pos, 1000);
  EXPECT_EQ(line.used, 200000u);
  EXPECT_EQ(text_of(line), big);
}

}  // namespace
}  // namespace varn
