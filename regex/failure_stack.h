// The matcher's failure stack: failure points that record where to resume, the active group
// range, and the registers and state of the pattern's groups when the point was pushed.
// Tests: tests/regex/failure_stack_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "regex/matcher_state.h"

namespace varn {

// Entries a new stack holds before its first growth.
constexpr std::size_t FAIL_STACK_INITIAL = 5;

// A resume position (program or subject) that is absent.
constexpr std::ptrdiff_t NO_POSITION = -1;

// Entries of one failure point that saves groups 1..saved_groups: five per group plus six.
//
// Every group that has group instructions is saved, not only those of the active range: a group
// that starts after the point was pushed (the "()" of "a()b|c") must also lose what the
// abandoned path recorded, or a failed alternative would leave its registers behind. The saved
// start and end of the group's latest entry are part of it too: the loop exit of an empty pass
// gives them back, and they must be those of the path being resumed.
inline std::size_t failure_point_size(std::size_t saved_groups) {
  return 5 * saved_groups + 6;
}

// Makes the stack empty and ensures it has storage for FAIL_STACK_INITIAL entries (kept from an
// earlier call when there is some). Returns false when the storage cannot be obtained.
bool fail_stack_begin(FailureStack* stack);

// True when no failure point is pending.
inline bool fail_stack_empty(const FailureStack* stack) {
  return stack->used == 0;
}

// Pushes a failure point: for each group g from 1 to `saved_groups` its group_start, group_end,
// saved_group_start, saved_group_end and group_state (read from `ws`), then `active_first`,
// `active_last`, the height of the count trail, `span_floor`, `resume_program` and
// `resume_subject` (either may be NO_POSITION). A point with a `span_floor` stands for the exits
// of a loop over one character at several positions, from `resume_subject` down to `span_floor`
// (see fail_repush). The stack doubles while the point does not fit; returns false, pushing
// nothing, when the storage cannot be obtained.
bool fail_push(MatchWorkspace* ws, std::size_t saved_groups, std::uint32_t active_first,
               std::uint32_t active_last, std::ptrdiff_t resume_program,
               std::ptrdiff_t resume_subject, std::ptrdiff_t span_floor = NO_POSITION);

// The resume program and subject positions of the failure point `k` points below the top
// (0 the topmost), pushed with `saved_groups`; false when there are not that many.
bool fail_peek(const FailureStack* stack, std::size_t saved_groups, std::size_t k,
               std::ptrdiff_t* resume_program, std::ptrdiff_t* resume_subject);

// Removes the topmost failure point (pushed with the same `saved_groups`) without restoring
// anything. Does nothing on an empty stack.
void fail_discard(FailureStack* stack, std::size_t saved_groups);

// What a popped failure point restores besides the group registers.
struct PoppedPoint {
  std::ptrdiff_t resume_program;  // NO_POSITION for a dummy point
  std::ptrdiff_t resume_subject;  // NO_POSITION: keep the position the failed path reached
  std::uint32_t active_first;
  std::uint32_t active_last;
  std::size_t trail_height;   // count-trail entries in use when the point was pushed
  std::ptrdiff_t span_floor;  // NO_POSITION, or the lowest position of a span point
};

// Pops the topmost failure point (pushed with the same `saved_groups`) into `out` and restores
// group_state, saved_group_end, saved_group_start, group_end and group_start of groups
// `saved_groups` down to 1 into `ws`. Returns
// false when the stack is empty.
bool fail_pop(MatchWorkspace* ws, std::size_t saved_groups, PoppedPoint* out);

// Puts back the point that the last fail_pop took off, with `resume_subject` as its resume
// subject position: the next exit of a span point. Nothing may have been pushed since the pop.
void fail_repush(FailureStack* stack, std::size_t saved_groups, std::ptrdiff_t resume_subject);

// Empties the count trail (at the start of a match attempt).
inline void trail_begin(FailureStack* trail) {
  trail->used = 0;
}

// Records that the 16-bit count at `program` + `pos` is about to change from `old_value`.
// Returns false when the trail cannot grow.
bool trail_record(FailureStack* trail, std::size_t pos, int old_value);

// Restores, newest first, every count recorded above `height` and drops those records.
void trail_unwind(FailureStack* trail, std::size_t height, unsigned char* program);

#ifdef VARN_TEST_HOOKS
// Test-only: refuse any growth that would take a stack beyond `max_entries` entries, as if
// memory had run out (0 removes the limit).
void fail_stack_limit_for_test(std::size_t max_entries);
#endif

}  // namespace varn
