// The compile-time state of the script compiler that outlives one chunk: the program, the label,
// jump and file lists, the previous regular expression and an a/i/c text still open. Held by the
// ScriptCompiler record (script/script_compiler.h); nothing here is read at run time except
// through the program itself.
#pragma once

#include <cstddef>

#include "script/file_name_index.h"
#include "script/program_model.h"
#include "support/grow_buffer.h"

namespace varn {

struct CompilerState {
  CommandBlock* top_block = nullptr;      // the program; null before the first chunk
  CommandBlock* current_block = nullptr;  // the block receiving commands: the innermost `{` open
  LabelRef* label_list = nullptr;  // every `:` command, newest first; records live for the run
  // Every b and t, newest first; resolved and released by finish_program.
  LabelRef* jump_list = nullptr;
  ScriptFile* file_list = nullptr;  // every r and w name, newest first; see ScriptFile
  FileNameIndex file_index;         // the entries of file_list by name
  // The last non-empty regular-expression text, terminated; or null.
  char* previous_regex = nullptr;
  // An a, i or c text whose chunk ended before the text did, and the command it belongs to (by
  // block and index, so that growing the block cannot leave it dangling). Null when none.
  GrowBuffer* unfinished_text = nullptr;
  CommandBlock* unfinished_block = nullptr;
  std::size_t unfinished_index = 0;
};

// A new block: no commands, `opened_at` a copy of `position` (the reader's current one), `parent`
// as given and `resume_index` the parent's count at this moment (0 without a parent).
CommandBlock* new_block(CommandBlock* parent, const ScriptPosition& position);

// The slot at index `count` of `block`, cleared (both addresses AK_NONE, flags false, no
// argument); a full block doubles its slots (2 at first). `count` is not changed: the caller
// raises it once the command is complete. The pointer is valid until the block grows again.
ScriptCommand* take_command_slot(CommandBlock* block);

}  // namespace varn
