// copy_program, release_program_copy and prepare_shared_program (exec/program_copy.h).
// Tests: tests/exec/parallel_run_test.cpp.
#include "exec/program_copy.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "exec/transliterate.h"
#include "regex/regex_types.h"
#include "regex/search_plan.h"
#include "script/block_walk.h"
#include "script/program_model.h"
#include "support/checked_memory.h"

namespace varn {

namespace {

template <typename T>
T* copy_record(const T& from) {
  T* to = static_cast<T*>(alloc_checked(sizeof(T)));
  std::memcpy(static_cast<void*>(to), static_cast<const void*>(&from), sizeof(T));
  return to;
}

PatternBuffer* copy_pattern(const PatternBuffer* from) {
  PatternBuffer* to = copy_record(*from);
  to->program = static_cast<unsigned char*>(alloc_checked(from->program_length));
  std::memcpy(to->program, from->program, from->program_length);
  to->program_capacity = from->program_length;
  return to;
}

void release_pattern(PatternBuffer* pattern) {
  free_checked(pattern->program);
  free_checked(pattern);
}

// One block of the original and its copy, so that branch targets can be mapped.
struct BlockPair {
  const CommandBlock* from;
  CommandBlock* to;
};

struct CopyState {
  BlockPair* pairs;
  std::size_t count;
  std::size_t capacity;
};

void remember_pair(CopyState& state, const CommandBlock* from, CommandBlock* to) {
  if (state.count == state.capacity) {
    state.capacity = state.capacity == 0 ? 8 : 2 * state.capacity;
    state.pairs =
        static_cast<BlockPair*>(realloc_checked(state.pairs, state.capacity * sizeof(BlockPair)));
  }
  state.pairs[state.count++] = BlockPair{from, to};
}

bool pair_before(const BlockPair& a, const BlockPair& b) {
  return std::less<const CommandBlock*>()(a.from, b.from);
}

// The copy of `from`, found by binary search in the pairs sorted by pair_before, so that mapping
// n branches over m blocks costs n log m comparisons rather than n times m.
CommandBlock* mapped_block(const CopyState& state, const CommandBlock* from) {
  const BlockPair key{from, nullptr};
  const BlockPair* begin = state.pairs;
  const BlockPair* end = begin + state.count;
  const BlockPair* found = std::lower_bound(begin, end, key, pair_before);
  return found != end && found->from == from ? found->to : nullptr;
}

// A copy of the block record and of its command slots, whose pointers still lead into the
// original until copy_program replaces them.
CommandBlock* copy_block_record(const CommandBlock& from, CommandBlock* parent, CopyState& state) {
  CommandBlock* to = copy_record(from);
  to->parent = parent;
  to->opened_at = nullptr;
  to->allocated = from.count;
  to->commands = static_cast<ScriptCommand*>(
      alloc_checked((from.count == 0 ? 1 : from.count) * sizeof(ScriptCommand)));
  if (from.count > 0) {
    std::memcpy(static_cast<void*>(to->commands), static_cast<const void*>(from.commands),
                from.count * sizeof(ScriptCommand));
  }
  remember_pair(state, &from, to);
  return to;
}

// Gives a command of the copy its own expressions and, for a `{`, its own block, which the walk
// then enters.
void copy_command_parts(ScriptCommand& c, CommandBlock& block, CopyState& state) {
  if (c.from_addr.kind == AK_REGEX) c.from_addr.regex = copy_pattern(c.from_addr.regex);
  if (c.letter == '{') c.arg.block = copy_block_record(*c.arg.block, &block, state);
  if (c.letter == 's') {
    c.arg.subst = copy_record(*c.arg.subst);
    c.arg.subst->regex = copy_pattern(c.arg.subst->regex);
  }
}

// Branch targets point into the original tree; each copy gets a label record of its own.
void map_target(ScriptCommand& c, const CopyState& state) {
  if ((c.letter == 'b' || c.letter == 't' || c.letter == 'T') && c.arg.target != nullptr) {
    LabelRef* target = copy_record(*c.arg.target);
    target->block = mapped_block(state, c.arg.target->block);
    target->name = nullptr;
    target->next = nullptr;
    c.arg.target = target;
  }
}

// Makes the plan of `pattern` unless it has one; false when it could not be had.
bool plan_made(const PatternBuffer* pattern) {
  return search_plan_for(*pattern) != nullptr || pattern->first_byte_map != nullptr;
}

}  // namespace

CommandBlock* copy_program(const CommandBlock& top) {
  CopyState state{nullptr, 0, 0};
  CommandBlock* copy = copy_block_record(top, nullptr, state);
  walk_commands(*copy, [&](ScriptCommand& c, CommandBlock& block, std::size_t) {
    copy_command_parts(c, block, state);
    return true;
  });
  std::sort(state.pairs, state.pairs + state.count, pair_before);
  walk_commands(*copy, [&](ScriptCommand& c, CommandBlock&, std::size_t) {
    map_target(c, state);
    return true;
  });
  free_checked(state.pairs);
  return copy;
}

void release_program_copy(CommandBlock* copy) {
  auto release_parts = [](ScriptCommand& c, CommandBlock&, std::size_t) {
    if (c.from_addr.kind == AK_REGEX) release_pattern(c.from_addr.regex);
    if (c.letter == 's') {
      release_pattern(c.arg.subst->regex);
      free_checked(c.arg.subst);
    }
    if ((c.letter == 'b' || c.letter == 't' || c.letter == 'T') && c.arg.target != nullptr) {
      free_checked(c.arg.target);
    }
    return true;
  };
  // A block is released once the walk has left it, its nested blocks before it.
  walk_commands(*copy, release_parts, [](CommandBlock& block) {
    free_checked(block.commands);
    free_checked(&block);
  });
}

bool prepare_shared_program(CommandBlock& top) {
  bool made = true;
  walk_commands(top, [&](ScriptCommand& c, CommandBlock&, std::size_t) {
    if (c.from_addr.kind == AK_REGEX) made = plan_made(c.from_addr.regex) && made;
    if (c.to_addr.kind == AK_REGEX) made = plan_made(c.to_addr.regex) && made;
    if (c.letter == 's') made = plan_made(c.arg.subst->regex) && made;
    if (c.letter == 'y') prepare_transliteration(*c.arg.trans);
    return true;
  });
  return made;
}

}  // namespace varn
