// Tests of the failure stack (regex/failure_stack.h): growth by doubling with no entry limit,
// the order of saving and restoring group state, discarding, and refused growth.
// Group 3 of the fixture stands for a group beyond the saved ones (the matcher saves only groups
// that have group instructions, 1..255).
#include "regex/failure_stack.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varn {
namespace {

// A workspace with groups 1..3, released at the end of each test.
struct Fixture {
  MatchWorkspace ws = empty_workspace();
  Fixture() {
    EXPECT_TRUE(workspace_reserve_groups(&ws, 3));
    EXPECT_TRUE(fail_stack_begin(&ws.stack));
    for (std::size_t g = 0; g <= 3; ++g) {
      ws.group_start[g] = UNSET_POSITION;
      ws.group_end[g] = UNSET_POSITION;
      ws.group_state[g] = GroupState{EMPTY_UNKNOWN, false, false, false};
    }
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;
  ~Fixture() { workspace_release(&ws); }
};

TEST(FailureStack, FailurePointSizeIsFivePerSavedGroupPlusSix) {
  EXPECT_EQ(failure_point_size(0), 6u);
  EXPECT_EQ(failure_point_size(1), 11u);
  EXPECT_EQ(failure_point_size(5), 31u);
}

TEST(FailureStack, GrowsByDoublingFromFiveWithoutLimit) {
  struct GrowthCase {
    std::size_t pushes;    // failure points of 6 entries each
    std::size_t capacity;  // expected capacity afterwards
  };
  // 1 point needs 6 -> 10; 2 need 12 -> 20; 3 need 18 -> 20; 4 need 24 -> 40. 3413 points fit
  // in 20480 entries (the old 16-bit ceiling); 3414 need 20484 -> 40960; 100000 need 600000.
  const GrowthCase cases[] = {{0, 5},        {1, 10},       {2, 20},
                              {3, 20},       {4, 40},       {5, 40},
                              {3413, 20480}, {3414, 40960}, {100000, 5 * 131072}};
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.pushes);
    Fixture f;
    for (std::size_t i = 0; i < c.pushes; ++i) {
      ASSERT_TRUE(fail_push(&f.ws, 0, ACTIVE_EMPTY_FIRST, ACTIVE_EMPTY_LAST, 0, 0));
    }
    EXPECT_EQ(f.ws.stack.capacity, c.capacity);
    EXPECT_EQ(f.ws.stack.used, 6 * c.pushes);
  }
}

TEST(FailureStack, PopRestoresSavedGroupsAndResumePositions) {
  Fixture f;
  MatchWorkspace& ws = f.ws;
  for (std::size_t g = 1; g <= 3; ++g) {
    ws.group_start[g] = static_cast<std::ptrdiff_t>(10 * g);
    ws.group_end[g] = static_cast<std::ptrdiff_t>(10 * g + 5);
    ws.saved_group_start[g] = static_cast<std::ptrdiff_t>(10 * g + 1);
    ws.saved_group_end[g] = static_cast<std::ptrdiff_t>(10 * g + 2);
    ws.group_state[g] = GroupState{EMPTY_CAN, true, g == 2, true};
  }
  ASSERT_TRUE(fail_push(&ws, 2, 1, 2, 42, 7));
  ws.group_start[1] = 11;
  ASSERT_TRUE(fail_push(&ws, 2, ACTIVE_EMPTY_FIRST, ACTIVE_EMPTY_LAST, NO_POSITION, NO_POSITION));
  EXPECT_EQ(ws.stack.used, 16u + 16u);
  for (std::size_t g = 1; g <= 3; ++g) {
    ws.group_start[g] = 99;
    ws.saved_group_start[g] = 97;
    ws.saved_group_end[g] = 96;
    ws.group_end[g] = 98;
    ws.group_state[g] = GroupState{EMPTY_UNKNOWN, false, false, false};
  }

  PoppedPoint point{};
  // A dummy point has no resume positions but restores the groups like any other.
  ASSERT_TRUE(fail_pop(&ws, 2, &point));
  EXPECT_EQ(point.resume_program, NO_POSITION);
  EXPECT_EQ(point.resume_subject, NO_POSITION);
  EXPECT_EQ(point.active_first, ACTIVE_EMPTY_FIRST);
  EXPECT_EQ(point.active_last, ACTIVE_EMPTY_LAST);
  EXPECT_EQ(ws.group_start[1], 11);
  EXPECT_EQ(ws.group_start[2], 20);
  ws.group_start[1] = 99;

  ASSERT_TRUE(fail_pop(&ws, 2, &point));
  EXPECT_EQ(point.resume_program, 42);
  EXPECT_EQ(point.resume_subject, 7);
  EXPECT_EQ(point.active_first, 1u);
  EXPECT_EQ(point.active_last, 2u);
  EXPECT_EQ(ws.group_start[1], 10);
  EXPECT_EQ(ws.group_end[1], 15);
  EXPECT_EQ(ws.saved_group_start[1], 11);
  EXPECT_EQ(ws.saved_group_end[2], 22);
  EXPECT_EQ(ws.group_start[2], 20);
  EXPECT_EQ(ws.group_end[2], 25);
  EXPECT_EQ(ws.group_state[2].empty_state, EMPTY_CAN);
  EXPECT_TRUE(ws.group_state[2].active);
  EXPECT_TRUE(ws.group_state[2].matched_since_start);
  EXPECT_FALSE(ws.group_state[1].matched_since_start);
  EXPECT_TRUE(ws.group_state[1].ever_matched);
  // Group 3 was outside the saved range and keeps what the path wrote.
  EXPECT_EQ(ws.group_start[3], 99);
  EXPECT_EQ(ws.group_state[3].empty_state, EMPTY_UNKNOWN);

  EXPECT_TRUE(fail_stack_empty(&ws.stack));
  EXPECT_FALSE(fail_pop(&ws, 2, &point));
}

TEST(FailureStack, DiscardDropsTopPointWithoutRestoring) {
  Fixture f;
  MatchWorkspace& ws = f.ws;
  ws.group_start[1] = 3;
  ASSERT_TRUE(fail_push(&ws, 3, 1, 1, 5, 1));
  ws.group_start[1] = 4;
  ASSERT_TRUE(fail_push(&ws, 3, 1, 3, 8, 2));
  ws.group_start[1] = 5;
  fail_discard(&ws.stack, 3);
  EXPECT_EQ(ws.stack.used, 21u);
  EXPECT_EQ(ws.group_start[1], 5);
  PoppedPoint point{};
  ASSERT_TRUE(fail_pop(&ws, 3, &point));
  EXPECT_EQ(point.resume_program, 5);
  EXPECT_EQ(ws.group_start[1], 3);
  fail_discard(&ws.stack, 3);  // on an empty stack: nothing happens
  EXPECT_EQ(ws.stack.used, 0u);
}

TEST(FailureStack, PeekReadsResumePositionsFromTheTop) {
  Fixture f;
  ASSERT_TRUE(fail_push(&f.ws, 3, 1, 1, 40, 4));
  ASSERT_TRUE(fail_push(&f.ws, 3, 1, 1, 50, 5));
  std::ptrdiff_t program = 0;
  std::ptrdiff_t subject = 0;
  ASSERT_TRUE(fail_peek(&f.ws.stack, 3, 0, &program, &subject));
  EXPECT_EQ(program, 50);
  EXPECT_EQ(subject, 5);
  ASSERT_TRUE(fail_peek(&f.ws.stack, 3, 1, &program, &subject));
  EXPECT_EQ(program, 40);
  EXPECT_EQ(subject, 4);
  EXPECT_FALSE(fail_peek(&f.ws.stack, 3, 2, &program, &subject));
}

// Counts written while points are pending come back when the points are popped: the newest
// record is undone first, so a count written twice returns to its oldest value.
TEST(FailureStack, PopReportsTheTrailHeightAndUnwindRestoresCounts) {
  Fixture f;
  unsigned char program[6] = {0, 0, 3, 0, 7, 0};  // counts 3 at 2 and 7 at 4
  trail_begin(&f.ws.trail);
  ASSERT_TRUE(fail_push(&f.ws, 0, ACTIVE_EMPTY_FIRST, ACTIVE_EMPTY_LAST, 1, 1));
  ASSERT_TRUE(trail_record(&f.ws.trail, 2, 3));
  program[2] = 2;
  ASSERT_TRUE(fail_push(&f.ws, 0, ACTIVE_EMPTY_FIRST, ACTIVE_EMPTY_LAST, 2, 2));
  ASSERT_TRUE(trail_record(&f.ws.trail, 4, 7));
  program[4] = 6;
  ASSERT_TRUE(trail_record(&f.ws.trail, 2, 2));
  program[2] = 1;

  PoppedPoint point{};
  ASSERT_TRUE(fail_pop(&f.ws, 0, &point));
  EXPECT_EQ(point.trail_height, 2u);
  trail_unwind(&f.ws.trail, point.trail_height, program);
  EXPECT_EQ(program[2], 2);
  EXPECT_EQ(program[4], 7);
  ASSERT_TRUE(fail_pop(&f.ws, 0, &point));
  EXPECT_EQ(point.trail_height, 0u);
  trail_unwind(&f.ws.trail, point.trail_height, program);
  EXPECT_EQ(program[2], 3);
  EXPECT_EQ(f.ws.trail.used, 0u);
}

TEST(FailureStack, BeginEmptiesAReusedStackAndKeepsItsStorage) {
  Fixture f;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(fail_push(&f.ws, 1, 1, 1, i, i));
  const std::size_t capacity = f.ws.stack.capacity;
  ASSERT_TRUE(fail_stack_begin(&f.ws.stack));
  EXPECT_TRUE(fail_stack_empty(&f.ws.stack));
  EXPECT_EQ(f.ws.stack.capacity, capacity);
}

// A span point comes back after a pop with the next exit as its resume position, and restores
// the same groups each time.
TEST(FailureStack, RepushedSpanPointKeepsItsGroupsWithTheNextExit) {
  Fixture f;
  f.ws.group_start[1] = 4;
  ASSERT_TRUE(fail_push(&f.ws, 1, 1, 1, 30, 9, 4));
  PoppedPoint point{};
  ASSERT_TRUE(fail_pop(&f.ws, 1, &point));
  EXPECT_EQ(point.span_floor, 4);
  EXPECT_EQ(point.resume_subject, 9);
  f.ws.group_start[1] = 8;
  fail_repush(&f.ws.stack, 1, 7);
  ASSERT_TRUE(fail_pop(&f.ws, 1, &point));
  EXPECT_EQ(point.resume_subject, 7);
  EXPECT_EQ(point.resume_program, 30);
  EXPECT_EQ(f.ws.group_start[1], 4);
  EXPECT_TRUE(fail_stack_empty(&f.ws.stack));
}

#ifdef VARN_TEST_HOOKS
TEST(FailureStack, RefusedGrowthFailsThePushAndKeepsTheStack) {
  Fixture f;
  fail_stack_limit_for_test(20);
  EXPECT_TRUE(fail_push(&f.ws, 0, ACTIVE_EMPTY_FIRST, ACTIVE_EMPTY_LAST, 1, 1));
  EXPECT_TRUE(fail_push(&f.ws, 0, ACTIVE_EMPTY_FIRST, ACTIVE_EMPTY_LAST, 2, 2));
  EXPECT_TRUE(fail_push(&f.ws, 0, ACTIVE_EMPTY_FIRST, ACTIVE_EMPTY_LAST, 3, 3));
  EXPECT_FALSE(fail_push(&f.ws, 0, ACTIVE_EMPTY_FIRST, ACTIVE_EMPTY_LAST, 4, 4));  // needs 24
  fail_stack_limit_for_test(0);
  EXPECT_EQ(f.ws.stack.used, 18u);
  EXPECT_EQ(f.ws.stack.capacity, 20u);
  PoppedPoint point{};
  ASSERT_TRUE(fail_pop(&f.ws, 0, &point));
  EXPECT_EQ(point.resume_program, 3);
}
#endif

}  // namespace
}  // namespace varn
