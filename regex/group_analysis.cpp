// Group empty-match analysis: a forward walk over a group's instructions that never touches the
// subject. Relies on the instruction shapes of regex/program_format.h.
// Tests: tests/regex/group_analysis_test.cpp.
#include "regex/group_analysis.h"

#include "regex/program_format.h"

namespace varn {

namespace {

// Signed offset operand of the jump instruction at `at`.
std::ptrdiff_t offset_of(const unsigned char* program, std::size_t at) {
  return jump_offset_at(program, at);
}

// A jump's length as a signed offset, for offsets counted back from a jump's target.
constexpr std::ptrdiff_t JUMP_BACK = static_cast<std::ptrdiff_t>(JUMP_LENGTH);

// `from` + `delta` when that lies within 0..end, else end + 1 (a position the walks treat as out
// of the program, so a corrupt offset ends the walk instead of reading outside).
std::size_t shifted(std::size_t from, std::ptrdiff_t delta, std::size_t end) {
  const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(from) + delta;
  if (to < 0 || static_cast<std::size_t>(to) > end) return end + 1;
  return static_cast<std::size_t>(to);
}

// Moves `*q` past the instruction there when it can match the empty string; false when it cannot.
bool step_over_empty(const unsigned char* program, std::size_t* q, std::size_t end,
                     GroupState* states) {
  std::size_t next = 0;
  if (!instruction_can_match_empty(program, *q, end, states, &next)) return false;
  *q = next;
  return true;
}

}  // namespace

bool group_can_match_empty(const unsigned char* program, std::size_t q, std::size_t end,
                           GroupState* states, std::size_t* after) {
  if (q + GROUP_LENGTH > end) return false;
  q += GROUP_LENGTH;
  while (q < end) {
    const unsigned char op = program[q];
    if (op == OP_GROUP_END) {
      if (after != nullptr) *after = q + GROUP_LENGTH;
      return true;
    }
    if (op == OP_ON_FAIL_JUMP) {
      if (q + JUMP_LENGTH > end) return false;
      std::ptrdiff_t o = offset_of(program, q);
      q += JUMP_LENGTH;
      if (o < 0) continue;
      // An alternation: every alternative but the last ends with an OP_JUMP_PAST_ALT just
      // before the start of the next one.
      for (;;) {
        const std::size_t alt_end = shifted(q, o - JUMP_BACK, end);
        if (alt_end >= end || program[alt_end] != OP_JUMP_PAST_ALT) break;
        if (!alternative_can_match_empty(program, q, alt_end, end, states)) return false;
        q = shifted(q, o, end);
        if (q >= end || program[q] != OP_ON_FAIL_JUMP) break;
        if (q + JUMP_LENGTH > end) return false;
        o = offset_of(program, q);
        q += JUMP_LENGTH;
        const std::size_t next_end = shifted(q, o - JUMP_BACK, end);
        if (next_end >= end || program[next_end] != OP_JUMP_PAST_ALT) {
          q -= JUMP_LENGTH;  // this OP_ON_FAIL_JUMP begins the last alternative
          break;
        }
      }
      if (q > end || q < JUMP_LENGTH) return false;
      // The last alternative runs as far as the offset of the OP_ON_FAIL_JUMP before it says.
      o = offset_of(program, q - JUMP_LENGTH);
      const std::size_t last_end = shifted(q, o, end);
      if (last_end > end) return false;
      if (!alternative_can_match_empty(program, q, last_end, end, states)) return false;
      q = last_end;
      continue;
    }
    if (!step_over_empty(program, &q, end, states)) return false;
  }
  return false;
}

bool alternative_can_match_empty(const unsigned char* program, std::size_t from, std::size_t to,
                                 std::size_t end, GroupState* states) {
  std::size_t q = from;
  while (q < to) {
    if (program[q] == OP_ON_FAIL_JUMP) {
      if (q + JUMP_LENGTH > end) return false;
      const std::size_t target = shifted(q + JUMP_LENGTH, offset_of(program, q), end);
      if (target <= q || target > end) return false;  // only forward jumps end the walk
      q = target;
      continue;
    }
    if (!step_over_empty(program, &q, end, states)) return false;
  }
  return true;
}

bool instruction_can_match_empty(const unsigned char* program, std::size_t q, std::size_t end,
                                 GroupState* states, std::size_t* next) {
  if (q >= end) return false;
  // A zero-width test may pass without consuming; it has no operand.
  if (opcode_has(program[q], OPP_ZERO_WIDTH)) {
    *next = q + fixed_length(program[q]);
    return true;
  }
  switch (program[q]) {
    case OP_GROUP_START: {
      if (q + GROUP_LENGTH > end) return false;
      const unsigned g = group_number(program, q);
      const bool can = group_can_match_empty(program, q, end, states, next);
      if (states[g].empty_state == EMPTY_UNKNOWN) {
        states[g].empty_state = can ? EMPTY_CAN : EMPTY_CANNOT;
      }
      return can;
    }
    case OP_JUMP: {
      if (q + JUMP_LENGTH > end) return false;
      const std::ptrdiff_t o = offset_of(program, q);
      if (o < 0) return false;
      *next = shifted(q + JUMP_LENGTH, o, end);
      return *next <= end;
    }
    case OP_SUCCEED_N: {
      if (q + JUMP_COUNT_LENGTH > end || read_count16(program, q) != 0) return false;
      *next = shifted(q + JUMP_LENGTH, offset_of(program, q), end);
      return *next <= end && *next > q;
    }
    case OP_BACKREF:
      if (q + BACKREF_LENGTH > end ||
          states[backref_group(program, q)].empty_state == EMPTY_CANNOT) {
        return false;
      }
      *next = q + BACKREF_LENGTH;
      return true;
    default:
      return false;
  }
}

}  // namespace varn
