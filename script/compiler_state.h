// The compile-time state of the script compiler that outlives one chunk: the program, the label,
// jump and file lists, the previous regular expression and an a/i/c text still open. Used only by
// script/*.cpp (and tests); nothing here is read at run time except through the program itself.
#pragma once

#include <cstddef>

#include "script/program_model.h"
#include "support/grow_buffer.h"

namespace varn {

struct CompilerState {
  CommandBlock* top_block;      // the program; null before the first chunk
  CommandBlock* current_block;  // the block receiving commands: the innermost `{` still open
  LabelRef* label_list;         // every `:` command, newest first; records live for the run
  LabelRef* jump_list;    // every b and t, newest first; resolved and released by finish_program
  ScriptFile* file_list;  // every r and w name, newest first; see ScriptFile
  char* previous_regex;   // the last non-empty regular-expression text, terminated; or null
  // An a, i or c text whose chunk ended before the text did, and the command it belongs to (by
  // block and index, so that growing the block cannot leave it dangling). Null when none.
  GrowBuffer* unfinished_text;
  CommandBlock* unfinished_block;
  std::size_t unfinished_index;
};

// The one instance, zero at start.
extern CompilerState compiler_state;

// A new block: no commands, `opened_at` a copy of the reader's current position, `parent` as
// given and `resume_index` the parent's count at this moment (0 without a parent).
CommandBlock* new_block(CommandBlock* parent);

// The slot at index `count` of `block`, cleared (both addresses AK_NONE, flags false, no
// argument); the block grows by 40 slots when it is full. `count` is not changed: the caller
// raises it once the command is complete. The pointer is valid until the block grows again.
ScriptCommand* take_command_slot(CommandBlock* block);

}  // namespace varn
