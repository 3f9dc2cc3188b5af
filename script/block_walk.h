// walk_commands: the walk over a command tree in script order that every pass over the blocks
// uses, with an explicit stack, so that the depth of nesting a script sets costs heap, never the
// call stack. Tests: tests/script/block_walk_test.cpp, tests/e2e/cases_block_depth.py.
#pragma once

#include <cstddef>
#include <type_traits>

#include "script/program_model.h"
#include "support/checked_memory.h"

namespace varn {

// Levels a walk holds without allocating: deeper trees are rare, and then the frames move to the
// heap, doubling as they grow.
constexpr std::size_t WALK_INLINE_LEVELS = 16;

// Visits the commands of `top` and of its nested blocks in script order: each command, then, for
// a `{`, the commands of its block (ending with its `}`), then the command after the `{`. This is
// the order of the commands in the script text.
//
// `visit(command, block, depth)` gets each command, the block that holds it and its depth (0 for
// the commands of `top`); it returns false to end the walk there. A `{` visit may replace the
// command's block (a copy of the tree does): the walk enters the block the command holds after
// the visit; a null block is not entered. `leave(block)` is called once every command of `block`
// and of its nested blocks has been visited, innermost first and `top` last, and may release it;
// it is not called for the blocks still open when a visit ends the walk.
//
// Returns false when a visit ended the walk. `Block` is CommandBlock or const CommandBlock; the
// commands are then given const. Memory for the frames that cannot be had ends the run.
template <typename Block, typename Visit, typename Leave>
bool walk_commands(Block& top, const Visit& visit, const Leave& leave) {
  using Command = std::conditional_t<std::is_const_v<Block>, const ScriptCommand, ScriptCommand>;
  struct Frame {
    Block* block;
    std::size_t index;  // the next command of `block` to visit
  };
  Frame inline_frames[WALK_INLINE_LEVELS];
  Frame* frames = inline_frames;
  std::size_t capacity = WALK_INLINE_LEVELS;
  std::size_t depth = 1;
  frames[0] = Frame{&top, 0};
  bool finished = true;
  while (depth > 0) {
    Frame& frame = frames[depth - 1];
    Block* block = frame.block;
    if (frame.index == block->count) {
      depth -= 1;
      leave(*block);
      continue;
    }
    Command& command = block->commands[frame.index];
    frame.index += 1;
    if (!visit(command, *block, depth - 1)) {
      finished = false;
      break;
    }
    if (command.letter != '{' || command.arg.block == nullptr) continue;
    if (depth == capacity) {
      // The largest depth is one per command of the script, so the doubled size cannot
      // overflow before the memory runs out.
      capacity *= 2;
      if (frames == inline_frames) {
        frames = static_cast<Frame*>(alloc_checked(capacity * sizeof(Frame)));
        for (std::size_t i = 0; i < depth; ++i) frames[i] = inline_frames[i];
      } else {
        frames = static_cast<Frame*>(realloc_checked(frames, capacity * sizeof(Frame)));
      }
    }
    frames[depth] = Frame{command.arg.block, 0};
    depth += 1;
  }
  if (frames != inline_frames) free_checked(frames);
  return finished;
}

// The same walk without a leave step.
template <typename Block, typename Visit>
bool walk_commands(Block& top, const Visit& visit) {
  return walk_commands(top, visit, [](Block&) {});
}

}  // namespace varn
