// Tests of support/checked_memory.cpp: the size rules of the five operations and their fatal
// messages (through the allocation fault hook, in a child process).
#include "support/checked_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "common/child_process.h"
#include "support/fault_injection.h"

namespace varn {
namespace {

using varn_test::ChildResult;
using varn_test::run_in_child;

TEST(CheckedMemory, SizeRulesOfTheOperations) {
  // A request for 0 bytes gives a usable one-byte block.
  unsigned char* one = static_cast<unsigned char*>(alloc_checked(0));
  ASSERT_NE(one, nullptr);
  one[0] = 0x5A;
  EXPECT_EQ(one[0], 0x5A);
  // Size 0 frees the block (a second free would show under the sanitizers) and gives null.
  EXPECT_EQ(realloc_checked(one, 0), nullptr);
  EXPECT_EQ(realloc_checked(nullptr, 0), nullptr);
  // A null block is allocated afresh.
  char* ten = static_cast<char*>(realloc_checked(nullptr, 10));
  ASSERT_NE(ten, nullptr);
  std::memcpy(ten, "012345678", 10);
  // Growing keeps the contents.
  ten = static_cast<char*>(realloc_checked(ten, 1000));
  EXPECT_STREQ(ten, "012345678");
  free_checked(ten);
  free_checked(nullptr);
}

TEST(CheckedMemory, CopiesAreIndependentAndComplete) {
  const char text[] = "name.txt";
  char* copy = strdup_checked(text);
  EXPECT_NE(copy, text);
  EXPECT_STREQ(copy, text);
  free_checked(copy);
  char* empty = strdup_checked("");
  EXPECT_EQ(empty[0], '\0');
  free_checked(empty);
  // memdup copies exactly n bytes, NULs included.
  const unsigned char bytes[] = {1, 0, 2, 0, 3};
  void* dup = memdup_checked(bytes, sizeof bytes);
  EXPECT_EQ(std::memcmp(dup, bytes, sizeof bytes), 0);
  free_checked(dup);
  void* none = memdup_checked(bytes, 0);
  EXPECT_NE(none, nullptr);
  free_checked(none);
}

#ifdef VARN_TEST_HOOKS
struct FaultCase {
  const char* name;
  std::function<void()> body;
  std::string err;
};

const std::string ALLOC_MESSAGE = "varn: Couldn't allocate memory\n";
const std::string REALLOC_MESSAGE = "varn: Couldn't re-allocate memory\n";

TEST(CheckedMemory, ExhaustedHeapEndsTheRunWithItsMessage) {
  const FaultCase cases[] = {
      {"alloc",
       [] {
         fault_arm(FAULT_ALLOCATION, 1);
         alloc_checked(8);
       },
       ALLOC_MESSAGE},
      {"second allocation fails, not the first",
       [] {
         fault_arm(FAULT_ALLOCATION, 2);
         alloc_checked(8);
         std::fputs("first ok\n", stderr);
         alloc_checked(8);
       },
       "first ok\n" + ALLOC_MESSAGE},
      {"strdup",
       [] {
         fault_arm(FAULT_ALLOCATION, 1);
         strdup_checked("abc");
       },
       ALLOC_MESSAGE},
      {"memdup",
       [] {
         fault_arm(FAULT_ALLOCATION, 1);
         memdup_checked("abc", 3);
       },
       ALLOC_MESSAGE},
      // Resizing a null block is an allocation.
      {"realloc of null",
       [] {
         fault_arm(FAULT_ALLOCATION, 1);
         realloc_checked(nullptr, 4);
       },
       ALLOC_MESSAGE},
      {"realloc of a block",
       [] {
         void* block = alloc_checked(4);
         fault_arm(FAULT_ALLOCATION, 1);
         realloc_checked(block, 64);
       },
       REALLOC_MESSAGE},
      // A `new` that fails (a standard container's) ends the run the same way, not as an
      // uncaught std::bad_alloc.
      {"new with the program's handler",
       [] {
         install_new_handler();
         fault_arm(FAULT_ALLOCATION, 1);
         int* volatile block = new int(1);  // volatile: the allocation may not be left out
         delete block;
       },
       ALLOC_MESSAGE},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    varn_test::expect_fatal_end(c.body, c.err);
  }
}

TEST(CheckedMemory, FaultHookOffAllowsEveryAllocation) {
  ChildResult r = run_in_child([] {
    fault_arm(FAULT_ALLOCATION, 3);
    fault_arm(FAULT_ALLOCATION, 0);
    for (int i = 0; i < 10; ++i) free_checked(alloc_checked(16));
    // Freeing and resizing to 0 are not allocations and do not advance the countdown.
    fault_arm(FAULT_ALLOCATION, 1);
    free_checked(nullptr);
    realloc_checked(nullptr, 0);
    std::fputs("still running\n", stdout);
    alloc_checked(1);
  });
  EXPECT_EQ(r.out, "still running\n");
  EXPECT_EQ(r.err, ALLOC_MESSAGE);
  EXPECT_EQ(r.status, 4);
}
#endif

}  // namespace
}  // namespace varn
