// Finishing the program after the last chunk (open blocks, a pending a/i/c text, branch targets)
// and closing the w files at the end of the run. Tests: tests/script/program_structure_test.cpp,
// tests/script/script_errors_test.cpp.
#include <cstring>

#include "script/command_parser.h"
#include "script/compiler_state.h"
#include "script/script_compiler.h"
#include "script/script_reader.h"
#include "support/checked_io.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"

namespace varn {

namespace {

// The newest label of `name`: the list is newest first, so a label defined twice resolves to its
// last definition.
LabelRef* find_label(const char* name) {
  for (LabelRef* label = compiler_state.label_list; label != nullptr; label = label->next) {
    if (std::strcmp(label->name, name) == 0) return label;
  }
  return nullptr;
}

// Completes the a/i/c text that the last chunk left open (possibly empty: then the command
// writes nothing).
void complete_unfinished_text() {
  CompilerState& state = compiler_state;
  if (state.unfinished_text == nullptr) return;
  TextArg& target = state.unfinished_block->commands[state.unfinished_index].arg.text;
  target.length = buffer_length(state.unfinished_text);
  target.text = target.length == 0 ? nullptr
                                   : static_cast<unsigned char*>(memdup_checked(
                                         buffer_data(state.unfinished_text), target.length));
  buffer_free(state.unfinished_text);
  state.unfinished_text = nullptr;
  state.unfinished_block = nullptr;
}

void resolve_branches() {
  CompilerState& state = compiler_state;
  LabelRef* jump = state.jump_list;
  while (jump != nullptr) {
    LabelRef* label = find_label(jump->name);
    // A branch without a label goes to the end of the script unless an empty label exists.
    if (label == nullptr && jump->name[0] != '\0') {
      fatal_error(FK_NO_LABEL, jump->name);
    }
    jump->block->commands[jump->index].arg.target = label;
    LabelRef* next = jump->next;
    free_checked(jump->name);
    free_checked(jump);
    jump = next;
  }
  state.jump_list = nullptr;
  for (LabelRef* label = state.label_list; label != nullptr; label = label->next) {
    free_checked(label->name);
    label->name = nullptr;
  }
}

}  // namespace

CommandBlock* finish_program(CommandBlock* program) {
  CompilerState& state = compiler_state;
  if (program == nullptr) program = state.current_block;
  if (program == nullptr) {  // no chunk at all: an empty program
    program = new_block(nullptr);
    state.top_block = state.current_block = program;
  }
  if (program->parent != nullptr) script_error_at(*program->opened_at, SE_UNMATCHED_OPEN_BRACE);
  free_checked(program->opened_at);
  program->opened_at = nullptr;
  complete_unfinished_text();
  resolve_branches();
  return state.top_block;
}

CommandBlock* compiled_program() {
  return compiler_state.top_block;
}

const ScriptFile* script_file_list() {
  return compiler_state.file_list;
}

void close_output_files() {
  ScriptFile* entry = compiler_state.file_list;
  while (entry != nullptr) {
    // /dev/stdout and /dev/stderr name the standard streams, which stay open.
    if (entry->stream != nullptr && entry->stream != stdout && entry->stream != stderr) {
      close_checked(entry->stream);
    }
    ScriptFile* next = entry->next;
    free_checked(entry->name);
    free_checked(entry);
    entry = next;
  }
  compiler_state.file_list = nullptr;
}

#ifdef VARN_TEST_HOOKS
void reset_script_compiler_for_test() {
  close_output_files();
  if (compiler_state.unfinished_text != nullptr) buffer_free(compiler_state.unfinished_text);
  free_checked(compiler_state.previous_regex);
  compiler_state = {};
  reset_script_reader_for_test();
}
#endif

}  // namespace varn
