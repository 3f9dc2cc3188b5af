// Static empty-match analysis of a group: can every path through the group's instructions pass
// without consuming input? Read by the matcher's OP_GROUP_START. Tests:
// tests/regex/group_analysis_test.cpp.
#pragma once

#include <cstddef>

#include "regex/matcher_state.h"

namespace varn {

// Whether the group whose OP_GROUP_START is at `q` can match the empty
// string, walking the program bytes up to `end`. Conservative: true only when every path
// consists of instructions that consume nothing (a loop whose body begins with a consuming
// instruction makes the answer false). Nested groups met on the way get their empty_state in
// `states` (indexed by group number) filled in when it was EMPTY_UNKNOWN; a back reference to a
// group whose state is not EMPTY_CANNOT counts as empty. On true, stores through `after` (when
// not null) the position just past the group's OP_GROUP_END. Reads the program only.
bool group_can_match_empty(const unsigned char* program, std::size_t q, std::size_t end,
                           GroupState* states, std::size_t* after);

// Whether the instructions from `from` up to `to` can be passed without consuming input; an
// OP_ON_FAIL_JUMP met on the way is followed to its target.
bool alternative_can_match_empty(const unsigned char* program, std::size_t from, std::size_t to,
                                 std::size_t end, GroupState* states);

// Whether the single instruction at `q` can match the empty string; on true stores through
// `next` the position after it (after the whole group for an OP_GROUP_START, the target for a
// forward OP_JUMP or an OP_SUCCEED_N with count 0).
bool instruction_can_match_empty(const unsigned char* program, std::size_t q, std::size_t end,
                                 GroupState* states, std::size_t* next);

}  // namespace varn
