// address_matches and command_selected: line numbers, first~step, `$`, regular
// expressions and the range state of each command. Tests:
// tests/exec/script_run_test.cpp.
#include "exec/addresses.h"

#include "exec/line_buffer.h"
#include "regex/regex_api.h"
#include "script/block_walk.h"
#include "script/program_model.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {

bool address_matches(const AddressSpec& address, std::uint64_t* start, Editor& editor,
                     bool end_mode) {
  std::uint64_t n = editor.input.lines_read;
  switch (address.kind) {
    case AK_NONE:
      return true;
    case AK_LINE:
      return end_mode ? n >= address.value : n == address.value;
    case AK_STEP:
      // With separate files the numbers start again in each file, so `start` must stay the
      // first line: first, first + step, ... of every file.
      if (separate_files) {
        return n >= *start && (n - *start) % address.value == 0;
      }
      // Until the first line is reached, `start` is that line; the first test at
      // or after it reduces it below the step for good.
      if (*start >= address.value) {
        if (n < *start) return false;
        *start %= address.value;
        return true;
      }
      return n % address.value == *start;
    case AK_LAST:
      return at_last_line(editor);
    case AK_PLUS:
      // `start` is the last line of the open range, set when it opened.
      return n >= *start;
    case AK_MULTIPLE:
      return address.value == 0 || n % address.value == 0;
    case AK_REGEX: {
      LineBuffer& p = editor.pattern_space;
      line_put_nul(p);
      int rc = regexec(address.regex, reinterpret_cast<const char*>(p.bytes), 0, nullptr, 0);
      if (rc == REG_ESPACE) fatal_error(FK_MEMORY_EXHAUSTED);
      return rc == 0;
    }
  }
  fatal_error(FK_BAD_ADDRESS);
}

namespace {

// Whether the second address already ends the range on the line that opens it. A regular
// expression is first tried on the next line; +N opens a range of N more lines (none for 0).
bool ends_on_first_line(const AddressSpec& to, std::uint64_t* start, Editor& editor) {
  switch (to.kind) {
    case AK_REGEX:
      return false;
    case AK_PLUS:
      *start = editor.input.lines_read + to.value;
      return to.value == 0;
    default:
      return address_matches(to, start, editor, true);
  }
}

bool needs_range_state(const ScriptCommand& command) {
  return command.to_addr.kind != AK_NONE || command.from_addr.kind == AK_STEP;
}

}  // namespace

void bind_range_state(Editor& editor, CommandBlock& program) {
  free_checked(editor.ranges);
  editor.ranges = nullptr;
  // The slots are numbered in script order.
  std::size_t count = 0;
  walk_commands(program, [&](ScriptCommand& command, CommandBlock&, std::size_t) {
    command.state_slot = 0;
    if (needs_range_state(command)) command.state_slot = static_cast<std::uint32_t>(++count);
    return true;
  });
  editor.range_count = count;
  if (count == 0) return;
  editor.ranges = static_cast<RangeState*>(alloc_checked(count * sizeof(RangeState)));
  RangeState* states = editor.ranges;
  walk_commands(program, [&](const ScriptCommand& command, CommandBlock&, std::size_t) {
    if (command.state_slot != 0) {
      states[command.state_slot - 1] =
          RangeState{command.in_range, command.from_addr.start, command.to_addr.start};
    }
    return true;
  });
}

bool range_open(const ScriptCommand& command, const Editor& editor) {
  return command.state_slot != 0 && editor.ranges[command.state_slot - 1].open;
}

bool command_selected(const ScriptCommand& command, Editor& editor) {
  if (command.state_slot == 0) {
    // One address or none, and no first~step: nothing to remember.
    const bool selected = address_matches(command.from_addr, nullptr, editor, false);
    return command.negated ? !selected : selected;
  }
  RangeState& state = editor.ranges[command.state_slot - 1];
  bool selected = false;
  if (state.open) {
    selected = true;
    if (address_matches(command.to_addr, &state.to_start, editor, true)) state.open = false;
  } else if (address_matches(command.from_addr, &state.from_start, editor, false)) {
    selected = true;
    if (command.to_addr.kind != AK_NONE &&
        !ends_on_first_line(command.to_addr, &state.to_start, editor)) {
      state.open = true;
    }
  }
  return command.negated ? !selected : selected;
}

}  // namespace varn
