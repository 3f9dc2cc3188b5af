// Tests of the LineBuffer operations (exec/line_buffer.h): growth sizes, copies, joins, swaps,
// and the start that line_drop_front moves.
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

// A start moved by line_drop_front: the storage before it is taken back by the next growth
// (the text moves to the allocation's start) before the storage doubles; line_assign takes it
// back without moving the text it replaces. line_release frees the allocation itself, which the
// sanitizer build checks.
struct DropCase {
  const char* name;
  std::size_t capacity;  // starting capacity
  const char* first;     // text held
  std::size_t dropped;   // bytes dropped from its front
  const char* added;     // then appended (or, with `assign`, copied over it)
  bool assign;
  std::size_t expected_capacity;
  const char* expected;
};
const DropCase drop_cases[] = {
    {"taken back, no growth", 10, "abcdefgh", 5, "123456", false, 10, "fgh123456"},
    {"taken back, then doubled", 10, "abcdefgh", 2, "123456", false, 20, "cdefgh123456"},
    {"fits after the start without taking back", 10, "abcd", 2, "1234", false, 8, "cd1234"},
    {"all dropped, then refilled", 4, "abcd", 4, "wxyz", false, 4, "wxyz"},
    {"assign takes back without growing", 10, "abcdefgh", 6, "123456789", true, 10, "123456789"},
    {"assign grows past the whole storage", 10, "abcdefgh", 6, "123456789ab", true, 11,
     "123456789ab"},
};

TEST(LineBuffer, DroppedFrontIsTakenBackBeforeGrowing) {
  for (const DropCase& c : drop_cases) {
    SCOPED_TRACE(c.name);
    LineBuffer line = make_line(c.first, c.capacity, true);
    line_drop_front(line, c.dropped);
    EXPECT_EQ(text_of(line), std::string(c.first).substr(c.dropped));
    EXPECT_EQ(line.capacity, c.capacity - c.dropped);
    if (c.assign) {
      LineBuffer src = make_line(c.added, 50, true);
      line_assign(src, line);
      line_release(src);
    } else {
      line_add_bytes(line, c.added, std::string(c.added).size());
    }
    EXPECT_EQ(line.capacity, c.expected_capacity);
    EXPECT_EQ(text_of(line), c.expected);
    line_put_nul(line);
    EXPECT_EQ(text_of(line), c.expected);
    line_release(line);
    EXPECT_EQ(line.bytes, nullptr);
  }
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
