// every_command_passes and command_passes: the tests over a command tree that the script analyses
// share (exec/line_local.h, exec/last_line_only.h), on the walk of script/block_walk.h. Tests:
// tests/exec/line_local_test.cpp, tests/exec/last_line_only_test.cpp.
#pragma once

#include <cstddef>

#include "script/block_walk.h"
#include "script/program_model.h"

namespace varn {

// True when `passes` holds for every command of `block` and of its nested blocks. The commands
// are tested in script order, and the first that fails ends the walk.
template <typename Test>
bool every_command_passes(const CommandBlock& block, const Test& passes) {
  return walk_commands(block, [&](const ScriptCommand& command, const CommandBlock&, std::size_t) {
    return passes(command);
  });
}

// True when `passes` holds for `command` and, if it opens a block, for every command nested in it.
template <typename Test>
bool command_passes(const ScriptCommand& command, const Test& passes) {
  if (!passes(command)) return false;
  if (command.letter != '{') return true;
  return every_command_passes(*command.arg.block, passes);
}

}  // namespace varn
