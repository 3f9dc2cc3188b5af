// copy_program, release_program_copy and prepare_shared_program (exec/program_copy.h).
// Tests: tests/exec/parallel_run_test.cpp.
#include "exec/program_copy.h"

#include <cstring>

#include "exec/transliterate.h"
#include "regex/regex_types.h"
#include "regex/search_plan.h"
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

CommandBlock* mapped_block(const CopyState& state, const CommandBlock* from) {
  for (std::size_t i = 0; i < state.count; ++i) {
    if (state.pairs[i].from == from) return state.pairs[i].to;
  }
  return nullptr;
}

CommandBlock* copy_block(const CommandBlock& from, CommandBlock* parent, CopyState& state) {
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
  for (std::size_t i = 0; i < from.count; ++i) {
    ScriptCommand& c = to->commands[i];
    if (c.from_addr.kind == AK_REGEX) c.from_addr.regex = copy_pattern(c.from_addr.regex);
    if (c.letter == '{') c.arg.block = copy_block(*c.arg.block, to, state);
    if (c.letter == 's') {
      c.arg.subst = copy_record(*c.arg.subst);
      c.arg.subst->regex = copy_pattern(c.arg.subst->regex);
    }
  }
  return to;
}

// Branch targets point into the original tree; each copy gets a label record of its own.
void map_targets(CommandBlock& block, const CopyState& state) {
  for (std::size_t i = 0; i < block.count; ++i) {
    ScriptCommand& c = block.commands[i];
    if (c.letter == '{') map_targets(*c.arg.block, state);
    if ((c.letter == 'b' || c.letter == 't' || c.letter == 'T') && c.arg.target != nullptr) {
      LabelRef* target = copy_record(*c.arg.target);
      target->block = mapped_block(state, c.arg.target->block);
      target->name = nullptr;
      target->next = nullptr;
      c.arg.target = target;
    }
  }
}

// Makes the plan of `pattern` unless it has one; false when it could not be had.
bool plan_made(const PatternBuffer* pattern) {
  return search_plan_for(*pattern) != nullptr || pattern->first_byte_map != nullptr;
}

bool prepare_block(CommandBlock& block) {
  bool made = true;
  for (std::size_t i = 0; i < block.count; ++i) {
    ScriptCommand& c = block.commands[i];
    if (c.from_addr.kind == AK_REGEX) made = plan_made(c.from_addr.regex) && made;
    if (c.to_addr.kind == AK_REGEX) made = plan_made(c.to_addr.regex) && made;
    if (c.letter == 's') made = plan_made(c.arg.subst->regex) && made;
    if (c.letter == 'y') prepare_transliteration(*c.arg.trans);
    if (c.letter == '{') made = prepare_block(*c.arg.block) && made;
  }
  return made;
}

}  // namespace

CommandBlock* copy_program(const CommandBlock& top) {
  CopyState state{nullptr, 0, 0};
  CommandBlock* copy = copy_block(top, nullptr, state);
  map_targets(*copy, state);
  free_checked(state.pairs);
  return copy;
}

void release_program_copy(CommandBlock* copy) {
  for (std::size_t i = 0; i < copy->count; ++i) {
    ScriptCommand& c = copy->commands[i];
    if (c.from_addr.kind == AK_REGEX) release_pattern(c.from_addr.regex);
    if (c.letter == '{') release_program_copy(c.arg.block);
    if (c.letter == 's') {
      release_pattern(c.arg.subst->regex);
      free_checked(c.arg.subst);
    }
    if ((c.letter == 'b' || c.letter == 't' || c.letter == 'T') && c.arg.target != nullptr) {
      free_checked(c.arg.target);
    }
  }
  free_checked(copy->commands);
  free_checked(copy);
}

bool prepare_shared_program(CommandBlock& top) {
  return prepare_block(top);
}

}  // namespace varn
