// every_command_passes: the walk over a command tree that the script analyses share
// (exec/line_local.h, exec/last_line_only.h). Tests: tests/exec/line_local_test.cpp,
// tests/exec/last_line_only_test.cpp.
#pragma once

#include <cstddef>

#include "script/program_model.h"

namespace varn {

// True when `passes` holds for `command` and, if it opens a block, for every command nested in it.
template <typename Test>
bool command_passes(const ScriptCommand& command, const Test& passes) {
  if (!passes(command)) return false;
  if (command.letter != '{') return true;
  const CommandBlock& block = *command.arg.block;
  for (std::size_t i = 0; i < block.count; ++i) {
    if (!command_passes(block.commands[i], passes)) return false;
  }
  return true;
}

// True when `passes` holds for every command of `block` and of its nested blocks.
template <typename Test>
bool every_command_passes(const CommandBlock& block, const Test& passes) {
  for (std::size_t i = 0; i < block.count; ++i) {
    if (!command_passes(block.commands[i], passes)) return false;
  }
  return true;
}

}  // namespace varn
