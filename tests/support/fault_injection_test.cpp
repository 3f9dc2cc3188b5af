// Tests of support/fault_injection.cpp: a countdown fails exactly its Nth operation once, a
// narrower allocation kind counts as an allocation too, 0 disarms, and `new` passes the point.
#include "support/fault_injection.h"

#include <gtest/gtest.h>

#include <new>

namespace varn {
namespace {

// The operations that failed among the next `count` (at most 8) of `kind`, as a bit mask: bit
// i - 1 for the ith. Nothing here allocates, since in hook builds `new` passes the fault point too.
unsigned failing_positions(FaultKind kind, int count) {
  unsigned mask = 0;
  for (int i = 1; i <= count; ++i) {
    if (fault_due(kind)) mask |= 1u << (i - 1);
  }
  return mask;
}

TEST(FaultInjection, ArmedCountdownFailsItsNthOperationOnce) {
  fault_arm(FAULT_WRITE, 3);
  EXPECT_EQ(failing_positions(FAULT_WRITE, 8), 0b100u);
  fault_arm(FAULT_WRITE, 1);
  fault_arm(FAULT_WRITE, 0);
  EXPECT_EQ(failing_positions(FAULT_WRITE, 4), 0u);
}

TEST(FaultInjection, NarrowerKindCountsAsAnAllocation) {
  // Allocation 2 is the second doubling; doubling 3 is the third. Writes are counted apart.
  fault_arm(FAULT_ALLOCATION, 2);
  fault_arm(FAULT_BUFFER_DOUBLING, 3);
  const unsigned long allocations = fault_count(FAULT_ALLOCATION);
  const bool write_failed = fault_due(FAULT_WRITE);
  const unsigned doublings = failing_positions(FAULT_BUFFER_DOUBLING, 4);
  const unsigned long counted = fault_count(FAULT_ALLOCATION) - allocations;
  EXPECT_FALSE(write_failed);
  EXPECT_EQ(doublings, 0b110u);
  EXPECT_EQ(counted, 4u);
  // A compiler allocation armed on its own kind does not move the general countdown's result.
  fault_arm(FAULT_ALLOCATION, 3);
  fault_arm(FAULT_REGEX_COMPILE, 1);
  const unsigned compiles = failing_positions(FAULT_REGEX_COMPILE, 2);
  const unsigned general = failing_positions(FAULT_ALLOCATION, 2);
  EXPECT_EQ(compiles, 0b1u);
  EXPECT_EQ(general, 0b1u);
}

TEST(FaultInjection, NewPassesTheFaultPoint) {
  fault_arm(FAULT_ALLOCATION, 1);
  bool thrown = false;
  try {
    int* volatile block = new int(1);  // volatile: the allocation may not be left out
    delete block;
  } catch (const std::bad_alloc&) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
}

}  // namespace
}  // namespace varn
