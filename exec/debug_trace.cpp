// The --debug trace over script/program_print.h; the editor's trace buffer formats each line and
// is kept for the run. Tests: tests/e2e/cases_extensions.py.
#include "exec/debug_trace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "exec/output.h"
#include "script/program_print.h"

namespace varn {
namespace {

// The editor's trace buffer, emptied for a new line.
GrowBuffer* fresh_line(Editor& editor) {
  if (editor.trace_text == nullptr) editor.trace_text = buffer_new();
  editor.trace_text->length = 0;
  return editor.trace_text;
}

void add(GrowBuffer* out, const char* text) {
  buffer_append(out, text, std::strlen(text));
}

void write_line(Editor& editor, GrowBuffer* out) {
  buffer_append(out, "\n", 1);
  emit_raw(editor.streams, buffer_data(out), buffer_length(out), stdout);
}

// Writes the part of the program listing gathered so far (append_program_text's sink).
void write_listing_part(GrowBuffer* out, void* context) {
  Editor& editor = *static_cast<Editor*>(context);
  emit_raw(editor.streams, buffer_data(out), buffer_length(out), stdout);
  out->length = 0;
}

}  // namespace

// The listing leaves in parts: its indentation grows with the square of the depth of nesting.
void trace_program(Editor& editor, const CommandBlock& top) {
  GrowBuffer* out = fresh_line(editor);
  add(out, "PROGRAM:\n");
  append_program_text(out, top, 2, write_listing_part, &editor);
  write_listing_part(out, &editor);
}

void trace_cycle_start(Editor& editor) {
  const InputState& input = editor.input;
  GrowBuffer* out = fresh_line(editor);
  char number[24];  // 20 digits hold any 64-bit value
  std::snprintf(number, sizeof number, "%" PRIu64, input.lines_read);
  add(out, "INPUT:   '");
  add(out, input.line_name != nullptr ? input.line_name : "-");
  add(out, "' line ");
  add(out, number);
  write_line(editor, out);
  trace_pattern_space(editor);
}

void trace_command(Editor& editor, const ScriptCommand& command) {
  GrowBuffer* out = fresh_line(editor);
  add(out, "COMMAND: ");
  append_command_text(out, command);
  write_line(editor, out);
}

void trace_pattern_space(Editor& editor) {
  const LineBuffer& pattern_space = editor.pattern_space;
  GrowBuffer* out = fresh_line(editor);
  add(out, "PATTERN: ");
  for (std::size_t i = 0; i < pattern_space.used; ++i) {
    if (pattern_space.bytes[i] == '\n') {
      add(out, "\\n");
    } else {
      buffer_append(out, pattern_space.bytes + i, 1);
    }
  }
  write_line(editor, out);
}

void trace_cycle_end(Editor& editor) {
  emit_raw(editor.streams, "END-OF-CYCLE:\n", 14, stdout);
}

}  // namespace varn
