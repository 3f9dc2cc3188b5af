// Failure stack of the matcher: push, discard and pop of failure points in one growable array,
// and the working storage of a match attempt. Tests: tests/regex/failure_stack_test.cpp.
#include "regex/failure_stack.h"

#include <cstdlib>

#include "regex/matcher_memo.h"
#include "regex/program_format.h"
#include "support/fault_injection.h"

namespace varn {

namespace {

#ifdef VARN_TEST_HOOKS
// Counted in entries, not bytes; 0 means no limit. It also bounds the count trail, which grows
// through grow_for too.
std::size_t growth_limit = 0;
#endif

// Resizes `*block` to `count` elements of `T`. The heap is asked directly rather than through the
// checked allocator: an exhausted heap here is a result (-2, REG_ESPACE) the caller reports.
template <typename T>
bool resize_array(T** block, std::size_t count) {
  if (count > static_cast<std::size_t>(-1) / sizeof(T)) return false;
  if (fault_due(FAULT_ALLOCATION)) return false;
  // On failure realloc leaves the old block valid, so *block is replaced only after the null test
  // and the caller keeps its data. A null *block makes this a plain allocation.
  void* grown = std::realloc(*block, count * sizeof(T));
  if (grown == nullptr) return false;
  *block = static_cast<T*>(grown);
  return true;
}

// Doubles the stack until `needed` more entries fit.
bool grow_for(FailureStack* stack, std::size_t needed) {
  std::size_t capacity = stack->capacity;
  // Comparing with the free space avoids the overflow that used + needed could have; it relies on
  // used <= capacity. A point with one saved group needs 11 entries, so an empty stack of 5 goes
  // to 10, then 20.
  while (needed > capacity - stack->used) {
    if (capacity > static_cast<std::size_t>(-1) / 2) return false;
    capacity = capacity == 0 ? FAIL_STACK_INITIAL : capacity * 2;
  }
#ifdef VARN_TEST_HOOKS
  if (growth_limit != 0 && capacity > growth_limit) return false;
#endif
  if (!resize_array(&stack->entries, capacity)) return false;
  // Stored only once the storage exists, so a refused growth leaves the stack usable at its old
  // size.
  stack->capacity = capacity;
  return true;
}

}  // namespace

#ifdef VARN_TEST_HOOKS
void fail_stack_limit_for_test(std::size_t max_entries) {
  growth_limit = max_entries;
}
#endif

bool fail_stack_begin(FailureStack* stack) {
  stack->used = 0;
  if (stack->capacity >= FAIL_STACK_INITIAL) return true;
  return grow_for(stack, FAIL_STACK_INITIAL);
}

bool fail_push(MatchWorkspace* ws, std::size_t saved_groups, std::uint32_t active_first,
               std::uint32_t active_last, std::ptrdiff_t resume_program,
               std::ptrdiff_t resume_subject, std::ptrdiff_t span_floor) {
  FailureStack* stack = &ws->stack;
  const std::size_t needed = failure_point_size(saved_groups);
  if (needed > stack->capacity - stack->used && !grow_for(stack, needed)) return false;
  // Taken after the growth, which may have moved the array. The order of the writes below is a
  // contract: fail_pop reads them backwards, and fail_peek and fail_repush expect resume_subject
  // last with resume_program just before it.
  std::ptrdiff_t* top = stack->entries + stack->used;
  for (std::size_t g = 1; g <= saved_groups; ++g) {
    *top++ = ws->group_start[g];
    *top++ = ws->group_end[g];
    *top++ = ws->saved_group_start[g];
    *top++ = ws->saved_group_end[g];
    *top++ = pack_group_state(ws->group_state[g]);
  }
  *top++ = static_cast<std::ptrdiff_t>(active_first);
  *top++ = static_cast<std::ptrdiff_t>(active_last);
  *top++ = static_cast<std::ptrdiff_t>(ws->trail.used);
  *top++ = span_floor;
  *top++ = resume_program;
  *top++ = resume_subject;
  stack->used += needed;
  return true;
}

bool fail_peek(const FailureStack* stack, std::size_t saved_groups, std::size_t k,
               std::ptrdiff_t* resume_program, std::ptrdiff_t* resume_subject) {
  const std::size_t size = failure_point_size(saved_groups);
  // Assumes that every point on the stack was pushed with the same saved_groups. With one group
  // the size is 11, so 22 used entries hold two points: k = 1 is found and k = 2 is not.
  if (stack->used / size <= k) return false;
  const std::ptrdiff_t* top = stack->entries + stack->used - k * size;
  *resume_subject = top[-1];
  *resume_program = top[-2];
  return true;
}

void fail_discard(FailureStack* stack, std::size_t saved_groups) {
  const std::size_t size = failure_point_size(saved_groups);
  if (stack->used < size) return;
  stack->used -= size;
}

bool fail_pop(MatchWorkspace* ws, std::size_t saved_groups, PoppedPoint* out) {
  FailureStack* stack = &ws->stack;
  if (stack->used < failure_point_size(saved_groups)) return false;
  const std::ptrdiff_t* top = stack->entries + stack->used;
  out->resume_subject = *--top;
  out->resume_program = *--top;
  out->span_floor = *--top;
  out->trail_height = static_cast<std::size_t>(*--top);
  out->active_last = static_cast<std::uint32_t>(*--top);
  out->active_first = static_cast<std::uint32_t>(*--top);
  // Counts down to mirror the push. The unsigned g stops at 0 without wrapping, and with no saved
  // groups the body never runs.
  for (std::size_t g = saved_groups; g >= 1; --g) {
    ws->group_state[g] = unpack_group_state(*--top);
    ws->saved_group_end[g] = *--top;
    ws->saved_group_start[g] = *--top;
    ws->group_end[g] = *--top;
    ws->group_start[g] = *--top;
  }
  // Only the height drops; the popped entries stay in the array, which is what fail_repush builds
  // on.
  stack->used = static_cast<std::size_t>(top - stack->entries);
  return true;
}

void fail_repush(FailureStack* stack, std::size_t saved_groups, std::ptrdiff_t resume_subject) {
  // Needs no capacity check, since the point occupied this space before the pop. Its other entries
  // are still in place, so only the subject position is rewritten.
  stack->used += failure_point_size(saved_groups);
  stack->entries[stack->used - 1] = resume_subject;
}

bool trail_record(FailureStack* trail, std::size_t pos, int old_value) {
  // Room for the whole pair is ensured before either half is written, so a failure leaves no half
  // record for trail_unwind to misread.
  if (2 > trail->capacity - trail->used && !grow_for(trail, 2)) return false;
  trail->entries[trail->used++] = static_cast<std::ptrdiff_t>(pos);
  trail->entries[trail->used++] = old_value;
  return true;
}

void trail_unwind(FailureStack* trail, std::size_t height, unsigned char* program) {
  // Newest first matters when one count changed several times: going 3, 2, 1 records 3 and then 2,
  // and unwinding writes 2 and then 3, the value it had at that height. The height comes from the
  // trail_height of a popped point.
  while (trail->used > height) {
    const std::ptrdiff_t old_value = trail->entries[--trail->used];
    const auto pos = static_cast<std::size_t>(trail->entries[--trail->used]);
    write_offset16(program + pos, old_value);
  }
}

bool workspace_reserve_groups(MatchWorkspace* ws, std::size_t nsub) {
  // Adding 1 to the largest value would wrap to 0 and pass the capacity test below. The extra slot
  // is there because groups are indexed from 1.
  if (nsub == static_cast<std::size_t>(-1)) return false;
  std::size_t needed = nsub + 1;
  if (ws->group_capacity >= needed) return true;
  bool ok = resize_array(&ws->group_start, needed) && resize_array(&ws->group_end, needed) &&
            resize_array(&ws->saved_group_start, needed) &&
            resize_array(&ws->saved_group_end, needed) &&
            resize_array(&ws->best_group_start, needed) &&
            resize_array(&ws->best_group_end, needed) && resize_array(&ws->group_state, needed);
  // A partial success leaves every array at least as large as before, so the old capacity holds.
  if (ok) ws->group_capacity = needed;
  return ok;
}

bool workspace_reserve_registers(MatchWorkspace* ws, std::size_t count) {
  if (ws->register_capacity >= count) return true;
  bool ok = resize_array(&ws->register_starts, count) && resize_array(&ws->register_ends, count);
  // As with the groups, the capacity rises only when both arrays have grown; after a partial
  // success the next call simply resizes again.
  if (ok) ws->register_capacity = count;
  return ok;
}

void workspace_release(MatchWorkspace* ws) {
  std::free(ws->stack.entries);
  std::free(ws->group_start);
  std::free(ws->group_end);
  std::free(ws->saved_group_start);
  std::free(ws->saved_group_end);
  std::free(ws->best_group_start);
  std::free(ws->best_group_end);
  std::free(ws->group_state);
  std::free(ws->register_starts);
  std::free(ws->register_ends);
  std::free(ws->trail.entries);
  // The memo is released with delete, unlike the realloc'd arrays above. The reset that follows
  // clears the freed pointers and capacities, so the workspace can be reserved anew or released
  // again.
  delete ws->memo;
  *ws = empty_workspace();
}

}  // namespace varn
