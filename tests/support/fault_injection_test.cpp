// Tests of support/fault_injection.cpp: a countdown fails exactly its Nth operation once, a
// narrower allocation kind counts as an allocation too, and 0 disarms.
#include "support/fault_injection.h"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

// The operations that failed among the next `count` of `kind`, as "1-based positions".
std::string failing_positions(FaultKind kind, int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    if (fault_due(kind)) out += std::to_string(i) + " ";
  }
  return out;
}

TEST(FaultInjection, ArmedCountdownFailsItsNthOperationOnce) {
  fault_arm(FAULT_WRITE, 3);
  EXPECT_EQ(failing_positions(FAULT_WRITE, 8), "3 ");
  fault_arm(FAULT_WRITE, 1);
  fault_arm(FAULT_WRITE, 0);
  EXPECT_EQ(failing_positions(FAULT_WRITE, 4), "");
}

TEST(FaultInjection, NarrowerKindCountsAsAnAllocation) {
  // Allocation 2 is the second doubling; doubling 3 is the third. Writes are counted apart.
  fault_arm(FAULT_ALLOCATION, 2);
  fault_arm(FAULT_BUFFER_DOUBLING, 3);
  const unsigned long allocations = fault_count(FAULT_ALLOCATION);
  EXPECT_FALSE(fault_due(FAULT_WRITE));
  EXPECT_EQ(failing_positions(FAULT_BUFFER_DOUBLING, 4), "2 3 ");
  EXPECT_EQ(fault_count(FAULT_ALLOCATION), allocations + 4);
  // A compiler allocation armed on its own kind does not move the general countdown's result.
  fault_arm(FAULT_ALLOCATION, 3);
  fault_arm(FAULT_REGEX_COMPILE, 1);
  EXPECT_EQ(failing_positions(FAULT_REGEX_COMPILE, 2), "1 ");
  EXPECT_EQ(failing_positions(FAULT_ALLOCATION, 2), "1 ");
}

}  // namespace
}  // namespace varn
