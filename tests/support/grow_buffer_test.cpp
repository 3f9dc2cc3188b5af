// Tests of support/grow_buffer.cpp: the growth rules (50 at creation, doubling while it covers the
// wanted size, else the exact size), sizes past 16 bits, appending character codes in each set,
// and the fatal paths of growth.
#include "support/grow_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "charset/ctype.h"
#include "common/child_process.h"
#include "support/checked_memory.h"
#include "support/fault_injection.h"

namespace varn {
namespace {

using Bytes = std::vector<unsigned char>;
using varn_test::ChildResult;
using varn_test::run_in_child;

// A new buffer already holding `held` bytes 'a'.
GrowBuffer* buffer_holding(std::size_t held) {
  GrowBuffer* buffer = buffer_new();
  const std::string text(held, 'a');
  buffer_append(buffer, text.data(), held);
  return buffer;
}

struct GrowthCase {
  const char* name;
  std::size_t held;                       // bytes appended to a new buffer first
  std::function<void(GrowBuffer*)> step;  // the operation under test
  std::size_t allocated;
  std::size_t length;
};

TEST(GrowBuffer, GrowthFollowsTheDoublingAndExactRules) {
  const GrowthCase cases[] = {
      {"new buffer", 0, [](GrowBuffer*) {}, 50, 0},
      {"45 bytes fit the first block", 45, [](GrowBuffer*) {}, 50, 45},
      // 50 - 45 = 5 free, fewer than the 6 of a character: reserve 51, below 100, so 100.
      {"char after 45 bytes doubles", 45, [](GrowBuffer* b) { buffer_append_char(b, 'x'); }, 100,
       46},
      // 50 - 44 = 6 free: enough.
      {"char after 44 bytes fits", 44, [](GrowBuffer* b) { buffer_append_char(b, 'x'); }, 50, 45},
      {"6 bytes after 45 double", 45, [](GrowBuffer* b) { buffer_append(b, "123456", 6); }, 100,
       51},
      {"5 bytes after 45 fill the block", 45, [](GrowBuffer* b) { buffer_append(b, "12345", 5); },
       50, 50},
      {"reserve below the size does nothing", 0, [](GrowBuffer* b) { buffer_reserve(b, 30); }, 50,
       0},
      {"reserve 250 of 100 is exact", 0,
       [](GrowBuffer* b) {
         buffer_reserve(b, 51);   // 51 < 100: doubles to 100
         buffer_reserve(b, 250);  // 250 is not below 200
       },
       250, 0},
      {"reserve 199 of 100 doubles", 0,
       [](GrowBuffer* b) {
         buffer_reserve(b, 51);
         buffer_reserve(b, 199);
       },
       200, 0},
      {"reserve 200 of 100 is exact", 0,
       [](GrowBuffer* b) {
         buffer_reserve(b, 51);
         buffer_reserve(b, 200);
       },
       200, 0},
      // Sizes past 65535: no 16-bit wrap. 70000 is not below 100, so exact; then 70006 < 140000.
      {"block past 16 bits", 70000, [](GrowBuffer*) {}, 70000, 70000},
      {"doubling past 16 bits", 70000, [](GrowBuffer* b) { buffer_append_char(b, 'x'); }, 140000,
       70001},
      {"doubling from 40000", 0,
       [](GrowBuffer* b) {
         buffer_reserve(b, 40000);
         buffer_reserve(b, 40001);
       },
       80000, 0},
#ifdef VARN_TEST_HOOKS
      // A failed doubling is not reported: the exact size is taken instead, and the next growth
      // doubles again (70 < 120).
      {"failed doubling falls back to the exact size", 0,
       [](GrowBuffer* b) {
         fault_arm(FAULT_BUFFER_DOUBLING, 1);
         buffer_reserve(b, 60);
         EXPECT_EQ(b->allocated, 60u);
         buffer_reserve(b, 70);
       },
       120, 0},
#endif
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.name);
    GrowBuffer* buffer = buffer_holding(c.held);
    c.step(buffer);
    EXPECT_EQ(buffer->allocated, c.allocated);
    EXPECT_EQ(buffer_length(buffer), c.length);
    buffer_free(buffer);
  }
}

// 10000 characters one at a time: 50 -> 100 -> ... -> 12800 is 8 resizes, and every byte is kept.
TEST(GrowBuffer, CharacterByCharacterDoublesAndKeepsEveryByte) {
  ctype_select(ASCII);
  GrowBuffer* buffer = buffer_new();
  std::size_t resizes = 0;
  std::size_t last = buffer->allocated;
  for (int i = 0; i < 10000; ++i) {
    buffer_append_char(buffer, 'a' + i % 26);
    if (buffer->allocated != last) {
      ++resizes;
      last = buffer->allocated;
    }
  }
  EXPECT_EQ(resizes, 8u);
  EXPECT_EQ(buffer->allocated, 12800u);
  ASSERT_EQ(buffer_length(buffer), 10000u);
  bool intact = true;
  for (int i = 0; i < 10000; ++i) intact &= buffer_data(buffer)[i] == 'a' + i % 26;
  EXPECT_TRUE(intact);
  buffer_free(buffer);
  buffer_free(nullptr);
}

struct CharCase {
  const char* name;
  CtypeKind kind;
  std::int32_t code;
  Bytes appended;  // what follows the one byte 'x' already held
};

TEST(GrowBuffer, AppendCharStoresTheEncodingOfTheSetInForce) {
  const CharCase cases[] = {
      {"end-of-input code appends nothing", SJIS, -1, {}},
      {"code 0 appends one zero byte", ASCII, 0, {0x00}},
      {"code 0 in utf8", UTF8, 0, {0x00}},
      {"ascii code below 256 is one byte", ASCII, 0xFF, {0xFF}},
      {"sjis two-byte character", SJIS, 0x82A0, {0x82, 0xA0}},
      {"sjis half-width", SJIS, 0xB1, {0xB1}},
      {"euc three-byte character", EUC, 0x8FA1A1, {0x8F, 0xA1, 0xA1}},
      {"utf8 three-byte character", UTF8, 0x3042, {0xE3, 0x81, 0x82}},
      {"utf8 six-byte character", UTF8, 0x7FFFFFFF, {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}},
      // Codes that no decoding produces: the length is what was written, never a byte more
      // (the lead's trail count would claim 2 bytes for 82, 3 for 8F 41) or less.
      {"sjis lead value alone", SJIS, 0x82, {0x82}},
      {"euc 8F with one trailing byte", EUC, 0x8F41, {0x8F, 0x41}},
      {"sjis pair of half-width bytes", SJIS, 0xB1B1, {0xB1, 0xB1}},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(c.name);
    ctype_select(c.kind);
    GrowBuffer* buffer = buffer_holding(0);
    buffer_append_char(buffer, 'x');
    buffer_append_char(buffer, c.code);
    Bytes expected = {'x'};
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(Bytes(buffer_data(buffer), buffer_data(buffer) + buffer_length(buffer)), expected);
    buffer_free(buffer);
  }
}

TEST(GrowBuffer, GrowthThatCannotBeHadEndsTheRun) {
  struct FatalCase {
    const char* name;
    std::function<void()> body;
    std::string err;
  };
  const FatalCase cases[] = {
      // length + n would not fit a size: stopped before any allocation or copy.
      {"size past the address space",
       [] {
         GrowBuffer* buffer = buffer_holding(1);
         buffer_append(buffer, "z", SIZE_MAX);
       },
       "varn: Couldn't re-allocate memory\n"},
#ifdef VARN_TEST_HOOKS
      {"record of a new buffer",
       [] {
         fault_arm(FAULT_ALLOCATION, 1);
         buffer_new();
       },
       "varn: Couldn't allocate memory\n"},
      {"data block of a new buffer",
       [] {
         fault_arm(FAULT_ALLOCATION, 2);
         buffer_new();
       },
       "varn: Couldn't allocate memory\n"},
      {"exact growth",
       [] {
         GrowBuffer* buffer = buffer_new();
         fault_arm(FAULT_ALLOCATION, 1);
         buffer_reserve(buffer, 250);
       },
       "varn: Couldn't re-allocate memory\n"},
      {"failed doubling, then failed exact growth",
       [] {
         GrowBuffer* buffer = buffer_new();
         // The doubling is allocation 1, the exact-size resize after it allocation 2.
         fault_arm(FAULT_BUFFER_DOUBLING, 1);
         fault_arm(FAULT_ALLOCATION, 2);
         buffer_reserve(buffer, 60);
       },
       "varn: Couldn't re-allocate memory\n"},
#endif
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChildResult r = run_in_child(c.body);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 4);
  }
}

}  // namespace
}  // namespace varn
