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
LabelRef* find_label(const CompilerState& state, const char* name) {
  for (LabelRef* label = state.label_list; label != nullptr; label = label->next) {
    if (std::strcmp(label->name, name) == 0) return label;
  }
  return nullptr;
}

// Completes the a/i/c text that the last chunk left open (possibly empty: then the command
// writes nothing).
void complete_unfinished_text(CompilerState& state) {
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

void resolve_branches(CompilerState& state) {
  LabelRef* jump = state.jump_list;
  while (jump != nullptr) {
    LabelRef* label = find_label(state, jump->name);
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

CommandBlock* finish_program(ScriptCompiler& compiler, CommandBlock* program) {
  CompilerState& state = compiler.state;
  if (program == nullptr) program = state.current_block;
  if (program == nullptr) {  // no chunk at all: an empty program
    program = new_block(nullptr, script_position(compiler.reader));
    state.top_block = state.current_block = program;
  }
  if (program->parent != nullptr)
    script_error_at(compiler.reader, *program->opened_at, SE_UNMATCHED_OPEN_BRACE);
  free_checked(program->opened_at);
  program->opened_at = nullptr;
  complete_unfinished_text(state);
  resolve_branches(state);
  return state.top_block;
}

CommandBlock* compiled_program(const ScriptCompiler& compiler) {
  return compiler.state.top_block;
}

const ScriptFile* script_file_list(const ScriptCompiler& compiler) {
  return compiler.state.file_list;
}

void close_output_files(ScriptCompiler& compiler) {
  ScriptFile* entry = compiler.state.file_list;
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
  compiler.state.file_list = nullptr;
}

void discard_compiler_scratch(ScriptCompiler& compiler) {
  close_output_files(compiler);
  ScriptSource& source = compiler.reader.source;
  if (source.stream != nullptr && source.stream != stdin) close_checked(source.stream);
  source.stream = nullptr;
  CompilerState& state = compiler.state;
  if (state.unfinished_text != nullptr) buffer_free(state.unfinished_text);
  state.unfinished_text = nullptr;
  state.unfinished_block = nullptr;
  free_checked(state.previous_regex);
  state.previous_regex = nullptr;
  note_input_files(compiler.inputs, nullptr);
}

}  // namespace varn
