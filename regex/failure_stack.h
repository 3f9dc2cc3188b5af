// The matcher's failure stack: failure points that record where to resume and the state of the
// groups active when the point was pushed. Tests: tests/regex/failure_stack_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "regex/matcher_state.h"

namespace varn {

// Entries a new stack holds before its first growth.
constexpr std::size_t FAIL_STACK_INITIAL = 5;

// A resume position (program or subject) that is absent.
constexpr std::ptrdiff_t NO_POSITION = -1;

// Entries of one failure point for the active range first..last: three per group plus four.
// The range is empty when last < first (the ACTIVE_EMPTY_ bounds give 4).
inline std::size_t failure_point_size(std::uint32_t active_first, std::uint32_t active_last) {
  return 3u * static_cast<std::uint32_t>(active_last - active_first + 1u) + 4u;
}

// Makes the stack empty and ensures it has storage for FAIL_STACK_INITIAL entries (kept from an
// earlier call when there is some). Returns false when the storage cannot be obtained.
bool fail_stack_begin(FailureStack* stack);

// True when no failure point is pending.
inline bool fail_stack_empty(const FailureStack* stack) { return stack->used == 0; }

// Pushes a failure point: for each group g from `active_first` to `active_last` ascending its
// group_start, group_end and group_state (read from `ws`), then active_first, active_last,
// `resume_program` and `resume_subject` (either may be NO_POSITION). The stack doubles while the
// point does not fit; returns false, pushing nothing, when the storage cannot be obtained.
bool fail_push(MatchWorkspace* ws, std::uint32_t active_first, std::uint32_t active_last,
               std::ptrdiff_t resume_program, std::ptrdiff_t resume_subject);

// Removes the topmost failure point without restoring anything. Does nothing on an empty stack.
void fail_discard(FailureStack* stack);

// What a popped failure point restores besides the group registers.
struct PoppedPoint {
  std::ptrdiff_t resume_program;  // NO_POSITION for a dummy point
  std::ptrdiff_t resume_subject;  // NO_POSITION: keep the position the failed path reached
  std::uint32_t active_first;
  std::uint32_t active_last;
};

// Pops the topmost failure point into `out` and restores group_state, group_end and group_start
// of its saved groups into `ws` (from the last group down to the first). Returns false when the
// stack is empty.
bool fail_pop(MatchWorkspace* ws, PoppedPoint* out);

#ifdef VARN_TEST_HOOKS
// Test-only: refuse any growth that would take a stack beyond `max_entries` entries, as if
// memory had run out (0 removes the limit).
void fail_stack_limit_for_test(std::size_t max_entries);
#endif

}  // namespace varn
