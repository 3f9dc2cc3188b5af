// The matcher's working state: match registers, per-group state and the storage of one match
// attempt, kept in a MatchWorkspace that the search reuses from call to call.
// Tests: tests/regex/match_*.cpp, tests/regex/failure_stack_test.cpp, tests/regex/group_*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn {

struct MemoSet;

// A position that equals no real subject position (registers of groups not yet set).
constexpr std::ptrdiff_t UNSET_POSITION = -1;

// The registers the matcher fills: pair 0 the whole match, pair r group r; -1 in both members
// marks a pair that took no part. The arrays belong to the caller and hold `count` entries each.
struct MatchRegisters {
  std::size_t count;
  std::ptrdiff_t* starts;
  std::ptrdiff_t* ends;
};

// What the empty-match analysis knows about a group.
enum EmptyState : std::uint8_t {
  EMPTY_CANNOT = 0,   // the group cannot match the empty string
  EMPTY_CAN = 1,      // it can
  EMPTY_UNKNOWN = 3,  // not yet determined in this call
};

// One group's state, saved and restored whole by failure points.
struct GroupState {
  std::uint8_t empty_state;  // an EmptyState value
  bool active;               // started and not yet ended on the current path
  bool matched_since_start;  // a character was consumed since the group last started
  bool ever_matched;         // a character was consumed while the group was active, at any time
};

// Packs a GroupState into one failure-stack entry and back.
inline std::ptrdiff_t pack_group_state(GroupState s) {
  return static_cast<std::ptrdiff_t>(s.empty_state) | (s.active ? 4 : 0) |
         (s.matched_since_start ? 8 : 0) | (s.ever_matched ? 16 : 0);
}
inline GroupState unpack_group_state(std::ptrdiff_t v) {
  return GroupState{static_cast<std::uint8_t>(v & 3), (v & 4) != 0, (v & 8) != 0, (v & 16) != 0};
}

// The empty active range: both bounds above 255, the largest group number with group
// instructions, so that last - first + 1 is 0 in unsigned 32-bit arithmetic.
constexpr std::uint32_t ACTIVE_EMPTY_FIRST = 257;
constexpr std::uint32_t ACTIVE_EMPTY_LAST = 256;

// The failure stack: fixed-size entries in one contiguous array grown by doubling from
// FAIL_STACK_INITIAL. It grows as long as memory can be had (there is no entry limit).
struct FailureStack {
  std::ptrdiff_t* entries;  // malloc'd; null until the first growth
  std::size_t capacity;     // entries the array holds
  std::size_t used;         // entries in use
};

// Every array of one match attempt (the operations on it are in regex/failure_stack.cpp). The group
// arrays have `group_capacity` >= re_nsub + 1 entries indexed by group number (index 0 unused).
// Storage is kept between calls: a workspace only grows, and each match attempt re-initialises what
// it reads.
struct MatchWorkspace {
  FailureStack stack;
  std::size_t group_capacity;
  std::ptrdiff_t* group_start;
  std::ptrdiff_t* group_end;
  std::ptrdiff_t* saved_group_start;
  std::ptrdiff_t* saved_group_end;
  std::ptrdiff_t* best_group_start;
  std::ptrdiff_t* best_group_end;
  GroupState* group_state;
  // Register arrays handed to the matcher by regexec, `register_capacity` entries each.
  std::size_t register_capacity;
  std::ptrdiff_t* register_starts;
  std::ptrdiff_t* register_ends;
  // The count trail: pairs (program position of a count operand, its value before a write),
  // recorded while failure points are pending so that backtracking restores interval counts.
  FailureStack trail;
  // The visited set of the search in progress (regex/matcher_memo.h); null until a search needs
  // one. The matcher uses it while a search has a layout in force.
  MemoSet* memo;
};

// A workspace that owns nothing yet.
constexpr MatchWorkspace empty_workspace() {
  return MatchWorkspace{{nullptr, 0, 0}, 0,       nullptr,         nullptr, nullptr,
                        nullptr,         nullptr, nullptr,         nullptr, 0,
                        nullptr,         nullptr, {nullptr, 0, 0}, nullptr};
}

// Makes room for groups 0..nsub in every group array. Returns false, with the workspace still
// valid (and its earlier storage kept), when memory cannot be had.
bool workspace_reserve_groups(MatchWorkspace* ws, std::size_t nsub);

// Makes room for `count` register pairs. Returns false when memory cannot be had.
bool workspace_reserve_registers(MatchWorkspace* ws, std::size_t count);

// Releases everything the workspace owns and leaves it empty.
void workspace_release(MatchWorkspace* ws);

}  // namespace varn
