// process_input and run_script: the cycle over the input lines and the walk of the compiled
// program with every command. Tests: tests/exec/script_run_test.cpp.
#include "exec/execution_cycle.h"

#include <cstring>

#include "exec/addresses.h"
#include "exec/append_queue.h"
#include "exec/debug_trace.h"
#include "exec/editor.h"
#include "exec/last_line_only.h"
#include "exec/line_buffer.h"
#include "exec/line_number_window.h"
#include "exec/listing.h"
#include "exec/output.h"
#include "exec/parallel_run.h"
#include "exec/program_copy.h"
#include "exec/shell_output.h"
#include "exec/substitute.h"
#include "exec/transliterate.h"
#include "exec/untouched_lines.h"
#include "script/program_model.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {
namespace {

// Offset of the first newline byte of the pattern space, or its length when it holds none.
std::size_t first_newline(const LineBuffer& p) {
  const void* nl = p.used > 0 ? std::memchr(p.bytes, '\n', p.used) : nullptr;
  return nl == nullptr ? p.used
                       : static_cast<std::size_t>(static_cast<const unsigned char*>(nl) - p.bytes);
}

void empty_pattern_space(LineBuffer& pattern_space) {
  pattern_space.used = 0;
  pattern_space.has_newline = false;
}

// W: the pattern space up to its first newline, then a newline.
void write_first_line(Editor& editor, std::FILE* stream) {
  const LineBuffer& pattern_space = editor.pattern_space;
  emit_text(editor.streams, pattern_space.bytes, first_newline(pattern_space), true, stream);
}

// F: the name of the file the current line came from ("-" for standard input), and a newline.
void emit_file_name(Editor& editor) {
  const char* name = editor.input.line_name != nullptr ? editor.input.line_name : "-";
  edit_text(editor, reinterpret_cast<const unsigned char*>(name), std::strlen(name), true);
}

// Releases the editor of a run however the run ends (a test harness may end it by unwinding).
struct EditorRelease {
  Editor& editor;
  explicit EditorRelease(Editor& e) : editor(e) {}
  EditorRelease(const EditorRelease&) = delete;
  EditorRelease& operator=(const EditorRelease&) = delete;
  ~EditorRelease() { editor_release(editor); }
};

}  // namespace

RunOutcome process_input(CommandBlock& program, const char* const* names) {
  const std::size_t jobs = jobs_for_run(program, names, job_count);
  RunOutcome outcome;
  if (jobs > 1 && process_input_in_parallel(program, names, jobs, &outcome)) return outcome;
  Editor editor;
  editor_setup(editor);
  EditorRelease release{editor};
  bind_range_state(editor, program);
  // The plans and y maps are made now, so the run only reads the program it walks.
  prepare_shared_program(program);
  InputState& input = editor.input;
  input_begin(editor, names);
  // A script that acts on the last line alone skips to it. Separate files each have a last line,
  // -u reads as lines come, and --debug shows every cycle.
  input.last_line_only = !separate_files && !in_place && !unbuffered && !debug_mode &&
                         program_acts_on_last_line_only(program, autoprint_off);
  if (debug_mode) trace_program(editor, program);
  UntouchedLineFilter filter;
  untouched_filter_for(program, &filter);
  if (debug_mode) filter.active = false;  // every line is traced through the cycle
  if (null_data) filter.active = false;   // the filter cuts lines at newlines
  // A script whose commands are addressed by line numbers: the lines before the first pass at
  // once, and under -n the run stops reading once the last is behind (lines_read is then final).
  LineNumberWindow window = line_number_window(program);
  if (debug_mode) window.active = false;
  const bool stop_after_window = autoprint_off && !separate_files && !in_place;
  for (;;) {
    // Lines the script would leave as they are leave (or, under -n, are dropped) at once.
    pass_untouched_lines(filter, editor, filter.printed || !autoprint_off, editor.output);
    pass_lines_before_window(window, editor, !autoprint_off);
    if (!next_line(editor, false)) break;
    if (debug_mode) trace_cycle_start(editor);
    bool stop = run_script(editor, program);
    if (debug_mode) trace_cycle_end(editor);
    if (!autoprint_off) emit_line(editor.streams, editor.pattern_space, editor.output);
    // With separate files, n or N at the end of a file ends only that file's cycles.
    if (stop && !input.file_ended) break;
    input.file_ended = false;
    if (stop_after_window && window_is_behind(window, editor)) {
      // Nothing after this line can be written: the queue of this cycle leaves as the next read
      // would write it, and the rest of the input is left unread.
      flush_pending_output(editor);
      skip_rest_of_input(editor);
      break;
    }
  }
  close_input(editor);
  return RunOutcome{input.unreadable + unreadable_read_files(editor.queue), editor.quit_status};
}

bool run_script(Editor& editor, CommandBlock& program) {
  LineBuffer& pattern_space = editor.pattern_space;
  LineBuffer& hold_space = editor.hold_space;
  // The position in the program: a block and the index of its next command. The cycle ends when
  // the commands of the current block run out; in a nested block that happens only when its `}`
  // was not selected (written as !}), and then the commands after the block are skipped too.
  CommandBlock* block = &program;
  std::size_t index = 0;
  while (index < block->count) {
    const ScriptCommand& command = block->commands[index];
    index += 1;
    // A command without an address and without a range state runs unless it is negated.
    const bool plain = command.from_addr.kind == AK_NONE && command.state_slot == 0;
    if (plain ? command.negated : !command_selected(command, editor)) {
      editor.p_command = nullptr;  // see Editor::p_command
      continue;
    }
    if (debug_mode) trace_command(editor, command);
    switch (command.letter) {
      case '{':
        block = command.arg.block;
        index = 0;
        break;
      case '}':
        index = block->resume_index;
        block = block->parent;
        break;
      case ':':
        break;
      case '=':
        emit_line_number(editor, editor.input.lines_read);
        break;
      case 'a':
        queue_output(editor.queue, command.arg.text.text, command.arg.text.length);
        break;
      case 'i':
        edit_text(editor, command.arg.text.text, command.arg.text.length, false);
        break;
      case 'c':
        empty_pattern_space(pattern_space);
        if (!range_open(command, editor))
          edit_text(editor, command.arg.text.text, command.arg.text.length, false);
        return false;
      case 'd':
        empty_pattern_space(pattern_space);
        return false;
      case 'D': {
        // This D is block->commands[index - 1], so with index >= 2 the command before it exists.
        const bool after_p = index >= 2 && editor.p_command == &command - 1;
        const std::size_t nl = after_p ? editor.p_newline : first_newline(pattern_space);
        editor.p_command = nullptr;
        if (nl == pattern_space.used) {
          empty_pattern_space(pattern_space);
          return false;
        }
        // The text after the first newline becomes the pattern space and the script starts over
        // without ending the cycle: no print, no flush of the queue, no new line. Its start
        // moves instead of the text, which the next N would append to.
        line_drop_front(pattern_space, nl + 1);
        block = &program;
        index = 0;
        break;
      }
      case 'g':
        line_assign(hold_space, pattern_space);
        break;
      case 'G':
        line_join(hold_space, pattern_space);
        break;
      case 'h':
        line_assign(pattern_space, hold_space);
        break;
      case 'H':
        line_join(pattern_space, hold_space);
        break;
      case 'l':
        list_pattern_space(editor, pattern_space.bytes, pattern_space.used,
                           command.arg.line_length < 0
                               ? list_line_length
                               : static_cast<std::size_t>(command.arg.line_length));
        break;
      case 'n':
        if (!autoprint_off) edit_line(editor, pattern_space);
        if (!next_line_in_file(editor, false)) return true;
        break;
      case 'N':
        line_add_byte(pattern_space, '\n');
        if (!next_line_in_file(editor, true)) return true;
        break;
      case 'p':
        edit_line(editor, pattern_space);
        break;
      case 'P': {
        std::size_t nl = first_newline(pattern_space);
        if (nl == pattern_space.used) {
          edit_line(editor, pattern_space);
        } else {
          // The text up to the newline and the newline itself, in one write.
          edit_whole_lines(editor, pattern_space.bytes, nl + 1);
        }
        editor.p_command = &command;
        editor.p_newline = nl;
        break;
      }
      case 'q':
        editor.quit_status = command.arg.exit_status;
        return true;
      case 'Q':
        // Ends without the automatic print: an empty pattern space without a newline prints
        // nothing.
        editor.quit_status = command.arg.exit_status;
        empty_pattern_space(pattern_space);
        return true;
      case 'z':
        pattern_space.used = 0;
        break;
      case 'F':
        emit_file_name(editor);
        break;
      case 'e':
        if (command.arg.command != nullptr) {
          emit_command_output(editor, command.arg.command);
        } else {
          replace_with_command_output(editor, pattern_space);
        }
        break;
      case 'v':
        break;
      case 'R':
        queue_file_line(editor.queue, *command.arg.file);
        break;
      case 'W':
        write_first_line(editor, command.arg.stream);
        break;
      case 'T':
        // Branches when no substitution was made since the last line was read or the last t or
        // T; otherwise clears the flag and goes on.
        if (editor.subst_done) {
          editor.subst_done = false;
          break;
        }
        {
          const LabelRef* target = command.arg.target;
          if (target == nullptr) return false;
          block = target->block;
          index = target->index;
        }
        break;
      case 'r':
        queue_output(editor.queue, command.arg.file_name);
        break;
      case 's':
        substitute(editor, *command.arg.subst);
        break;
      case 't':
        if (!editor.subst_done) break;
        editor.subst_done = false;
        [[fallthrough]];
      case 'b': {
        const LabelRef* target = command.arg.target;
        if (target == nullptr) return false;
        block = target->block;
        index = target->index;
        break;
      }
      case 'w':
        emit_line(editor.streams, pattern_space, command.arg.stream);
        break;
      case 'x':
        swap_lines(pattern_space, hold_space);
        break;
      case 'y':
        transliterate(editor, *command.arg.trans);
        break;
      default: {
        const char letter[2] = {static_cast<char>(command.letter), '\0'};
        fatal_error(FK_BAD_COMMAND, letter);
      }
    }
    if (debug_mode) trace_pattern_space(editor);
  }
  return false;
}

}  // namespace varn
