// Releasing the compiled records of one fuzz input (fuzz/program_release.h). Ownership follows
// script/program_model.h: every member of CommandArg that is not meaningful for its letter is
// zero, so each owned pointer can be released when it is not null; file names and streams are
// shared through the file list and left to it.
#include "fuzz/program_release.h"

#include "fuzz/fuzz_support.h"
#include "regex/regex_api.h"
#include "script/block_walk.h"
#include "script/compiler_state.h"
#include "script/script_compiler.h"
#include "support/checked_memory.h"

namespace varn_fuzz {

namespace {

using namespace varn;

void release_regex(PatternBuffer* regex) {
  if (regex == nullptr) return;
  regfree(regex);
  free_checked(regex);
}

// Releases what `command` owns apart from its block, which the walk enters after this.
void release_command_parts(ScriptCommand& command) {
  release_regex(command.from_addr.regex);
  release_regex(command.to_addr.regex);
  free_checked(command.from_addr.source);
  free_checked(command.to_addr.source);
  free_checked(command.arg.text.text);
  free_checked(command.arg.label);
  free_checked(command.arg.command);
  if (SubstArgs* subst = command.arg.subst) {
    release_regex(subst->regex);
    free_checked(subst->replacement);
    free_checked(subst->pattern_source);
    free_checked(subst);
  }
  if (TransTable* trans = command.arg.trans) {
    free_checked(trans->codes);
    free_checked(trans);
  }
}

// A block is released once the walk has left it, after its nested blocks.
void release_block(CommandBlock* block) {
  if (block == nullptr) return;
  walk_commands(
      *block,
      [](ScriptCommand& command, CommandBlock&, std::size_t) {
        release_command_parts(command);
        return true;
      },
      [](CommandBlock& left) {
        free_checked(left.commands);
        free_checked(left.opened_at);
        free_checked(&left);
      });
}

}  // namespace

void release_program_tree(CommandBlock* top) {
  release_block(top);
}

void release_compiled_program(ScriptCompiler& compiler) {
  CompilerState& state = compiler.state;
  release_block(state.top_block);
  state.top_block = state.current_block = nullptr;
  LabelRef* label = state.label_list;
  while (label != nullptr) {
    LabelRef* next = label->next;
    free_checked(label->name);
    free_checked(label);
    label = next;
  }
  state.label_list = nullptr;
  // The a/i/c text still being read belongs to a command of the released tree.
  state.unfinished_block = nullptr;
}

void release_compiler_after_input(ScriptCompiler& compiler) {
  release_compiled_program(compiler);
  try {
    discard_compiler_scratch(compiler);
  } catch (const RunEnded&) {
    invariant_failed("script compiler", "closing the w files failed");
  }
}

}  // namespace varn_fuzz
