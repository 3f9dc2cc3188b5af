// process_input and run_script: the cycle over the input lines and the walk of the compiled
// program with every command. Tests: tests/exec/script_run_test.cpp.
#include "exec/execution_cycle.h"

#include <cstring>

#include "exec/addresses.h"
#include "exec/append_queue.h"
#include "exec/debug_trace.h"
#include "exec/line_buffer.h"
#include "exec/listing.h"
#include "exec/output.h"
#include "exec/shell_output.h"
#include "exec/substitute.h"
#include "exec/transliterate.h"
#include "exec/untouched_lines.h"
#include "exec/workspace.h"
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

void empty_pattern_space() {
  pattern_space.used = 0;
  pattern_space.has_newline = false;
}

// The status of the q or Q that ended the run, -1 when none; set by run_script.
int quit_status = -1;

// W: the pattern space up to its first newline, then a newline.
void write_first_line(std::FILE* stream) {
  emit_text(pattern_space.bytes, first_newline(pattern_space), true, stream);
}

// F: the name of the file the current line came from ("-" for standard input), and a newline.
void emit_file_name(const InputState& input) {
  const char* name = input.line_name != nullptr ? input.line_name : "-";
  emit_text(reinterpret_cast<const unsigned char*>(name), std::strlen(name), true, edit_output);
}

}  // namespace

int requested_exit_status() {
  return quit_status;
}

std::uint32_t process_input(CommandBlock& program, const char* const* names) {
  InputState input;
  quit_status = -1;
  forget_unreadable_read_files();
  input_begin(input, names);
  if (debug_mode) trace_program(program);
  UntouchedLineFilter filter;
  untouched_filter_for(program, &filter);
  if (debug_mode) filter.plan = nullptr;  // every line is traced through the cycle
  if (null_data) filter.plan = nullptr;   // the filter cuts lines at newlines
  for (;;) {
    // Lines the script would leave as they are leave (or, under -n, are dropped) at once.
    pass_untouched_lines(filter, input, !autoprint_off, edit_output);
    if (!next_line(input, false)) break;
    if (debug_mode) trace_cycle_start(input);
    bool stop = run_script(program, input);
    if (debug_mode) trace_cycle_end();
    if (!autoprint_off) emit_line(pattern_space, edit_output);
    // With separate files, n or N at the end of a file ends only that file's cycles.
    if (stop && !input.file_ended) break;
    input.file_ended = false;
  }
  close_input(input);
  return input.unreadable + unreadable_read_files();
}

bool run_script(CommandBlock& program, InputState& input) {
  // The position in the program: a block and the index of its next command. The cycle ends when
  // the commands of the current block run out; in a nested block that happens only when its `}`
  // was not selected (written as !}), and then the commands after the block are skipped too.
  CommandBlock* block = &program;
  std::size_t index = 0;
  while (index < block->count) {
    ScriptCommand& command = block->commands[index];
    index += 1;
    if (!command_selected(command, input)) continue;
    if (debug_mode) trace_command(command);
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
        emit_line_number(input.lines_read);
        break;
      case 'a':
        queue_output(command.arg.text.text, command.arg.text.length);
        break;
      case 'i':
        emit_text(command.arg.text.text, command.arg.text.length, false, edit_output);
        break;
      case 'c':
        empty_pattern_space();
        if (!command.in_range)
          emit_text(command.arg.text.text, command.arg.text.length, false, edit_output);
        return false;
      case 'd':
        empty_pattern_space();
        return false;
      case 'D': {
        std::size_t nl = first_newline(pattern_space);
        if (nl == pattern_space.used) {
          empty_pattern_space();
          return false;
        }
        // The text after the first newline becomes the pattern space and the script starts over
        // without ending the cycle: no print, no flush of the queue, no new line.
        std::size_t keep = pattern_space.used - nl - 1;
        std::memmove(pattern_space.bytes, pattern_space.bytes + nl + 1, keep);
        pattern_space.used = keep;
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
        list_pattern_space(pattern_space.bytes, pattern_space.used,
                           command.arg.line_length < 0
                               ? list_line_length
                               : static_cast<std::size_t>(command.arg.line_length));
        break;
      case 'n':
        if (!autoprint_off) emit_line(pattern_space, edit_output);
        if (!next_line_in_file(input, false)) return true;
        break;
      case 'N':
        line_add_byte(pattern_space, '\n');
        if (!next_line_in_file(input, true)) return true;
        break;
      case 'p':
        emit_line(pattern_space, edit_output);
        break;
      case 'P': {
        std::size_t nl = first_newline(pattern_space);
        if (nl == pattern_space.used) {
          emit_line(pattern_space, edit_output);
        } else {
          // The text up to the newline and the newline itself, in one write.
          emit_text(pattern_space.bytes, nl + 1, false, edit_output);
        }
        break;
      }
      case 'q':
        quit_status = command.arg.exit_status;
        return true;
      case 'Q':
        // Ends without the automatic print: an empty pattern space without a newline prints
        // nothing.
        quit_status = command.arg.exit_status;
        empty_pattern_space();
        return true;
      case 'z':
        pattern_space.used = 0;
        break;
      case 'F':
        emit_file_name(input);
        break;
      case 'e':
        if (command.arg.command != nullptr) {
          emit_command_output(command.arg.command);
        } else {
          replace_with_command_output(pattern_space);
        }
        break;
      case 'v':
        break;
      case 'R':
        queue_file_line(*command.arg.file);
        break;
      case 'W':
        write_first_line(command.arg.stream);
        break;
      case 'T':
        // Branches when no substitution was made since the last line was read or the last t or
        // T; otherwise clears the flag and goes on.
        if (subst_done) {
          subst_done = false;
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
        queue_output(command.arg.file_name);
        break;
      case 's':
        substitute(*command.arg.subst);
        break;
      case 't':
        if (!subst_done) break;
        subst_done = false;
        [[fallthrough]];
      case 'b': {
        const LabelRef* target = command.arg.target;
        if (target == nullptr) return false;
        block = target->block;
        index = target->index;
        break;
      }
      case 'w':
        emit_line(pattern_space, command.arg.stream);
        break;
      case 'x':
        swap_lines(pattern_space, hold_space);
        break;
      case 'y':
        transliterate(*command.arg.trans);
        break;
      default:
        fatal_error("INTERNAL ERROR: Bad cmd %c", command.letter);
    }
    if (debug_mode) trace_pattern_space();
  }
  return false;
}

}  // namespace varn
