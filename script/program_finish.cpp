// Finishing the program after the last chunk (open blocks, a pending a/i/c text, branch targets)
// and closing the w files at the end of the run. Tests: tests/script/program_structure_test.cpp,
// tests/script/script_errors_test.cpp.
#include <algorithm>
#include <cstdint>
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

// Every label with its place in the list (0 for the newest), in order of name and, among labels of
// one name, newest first: a branch goes to the last definition of its label in the script, the
// first entry of its name here. Found by binary search, so that resolving n branches against m
// labels costs n log m comparisons rather than n times m.
struct LabelEntry {
  LabelRef* label;
  std::size_t age;
};

bool comes_before(const LabelEntry& a, const LabelEntry& b) {
  int order = std::strcmp(a.label->name, b.label->name);
  return order != 0 ? order < 0 : a.age < b.age;
}

// The sorted entries of the label list (owned by the caller; null when there is none).
LabelEntry* sort_labels(const CompilerState& state, std::size_t* count) {
  std::size_t n = 0;
  for (LabelRef* label = state.label_list; label != nullptr; label = label->next) ++n;
  *count = n;
  if (n == 0) return nullptr;
  if (n > SIZE_MAX / sizeof(LabelEntry)) fatal_error(FK_NO_MEMORY_TO_GROW);
  LabelEntry* entries = static_cast<LabelEntry*>(alloc_checked(n * sizeof(LabelEntry)));
  std::size_t age = 0;
  for (LabelRef* label = state.label_list; label != nullptr; label = label->next) {
    entries[age] = {label, age};
    ++age;
  }
  std::sort(entries, entries + n, comes_before);
  return entries;
}

// The newest label of `name` among the `count` sorted `entries`, or null.
LabelRef* find_label(const LabelEntry* entries, std::size_t count, const char* name) {
  std::size_t low = 0;
  std::size_t high = count;
  while (low < high) {  // the first entry whose name is not below `name`
    std::size_t middle = low + (high - low) / 2;
    if (std::strcmp(entries[middle].label->name, name) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low < count && std::strcmp(entries[low].label->name, name) == 0) return entries[low].label;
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
  std::size_t label_count = 0;
  LabelEntry* labels = sort_labels(state, &label_count);
  LabelRef* jump = state.jump_list;
  while (jump != nullptr) {
    LabelRef* label = find_label(labels, label_count, jump->name);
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
  free_checked(labels);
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
  clear_file_names(compiler.state.file_index);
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
