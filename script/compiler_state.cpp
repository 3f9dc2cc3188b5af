// The two operations that build blocks and command slots.
// Tests: tests/script/program_structure_test.cpp.
#include "script/compiler_state.h"

#include <cstdint>
#include <cstring>

#include "support/checked_memory.h"
#include "support/fatal_error.h"

namespace varn {

namespace {

// Slots of a block's first allocation; a full block doubles. Most blocks hold a few commands, so
// a small start keeps deeply nested scripts small (each level is a block), and doubling keeps a
// long script's growth to a few copies.
constexpr std::size_t FIRST_SLOTS = 2;

}  // namespace

CommandBlock* new_block(CommandBlock* parent, const ScriptPosition& position) {
  CommandBlock* block = static_cast<CommandBlock*>(alloc_checked(sizeof(CommandBlock)));
  block->commands = nullptr;
  block->allocated = 0;
  block->count = 0;
  block->opened_at = static_cast<ScriptPosition*>(alloc_checked(sizeof(ScriptPosition)));
  *block->opened_at = position;
  block->parent = parent;
  block->resume_index = parent == nullptr ? 0 : parent->count;
  return block;
}

ScriptCommand* take_command_slot(CommandBlock* block) {
  if (block->count == block->allocated) {
    if (block->allocated > SIZE_MAX / 2 / sizeof(ScriptCommand)) {
      fatal_error(FK_NO_MEMORY_TO_GROW);
    }
    block->allocated = block->allocated == 0 ? FIRST_SLOTS : 2 * block->allocated;
    block->commands = static_cast<ScriptCommand*>(
        realloc_checked(block->commands, block->allocated * sizeof(ScriptCommand)));
  }
  ScriptCommand* command = &block->commands[block->count];
  std::memset(static_cast<void*>(command), 0, sizeof(ScriptCommand));
  command->from_addr.kind = AK_NONE;
  command->to_addr.kind = AK_NONE;
  return command;
}

}  // namespace varn
