// address_matches and command_selected: line numbers, first~step, `$`, regular
// expressions and the range state of each command. Tests:
// tests/exec/script_run_test.cpp.
#include "exec/addresses.h"

#include "exec/line_buffer.h"
#include "regex/regex_api.h"
#include "script/program_model.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {

bool address_matches(AddressSpec& address, Editor& editor, bool end_mode) {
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
        return n >= address.start && (n - address.start) % address.value == 0;
      }
      // Until the first line is reached, `start` is that line; the first test at
      // or after it reduces it below the step for good.
      if (address.start >= address.value) {
        if (n < address.start) return false;
        address.start %= address.value;
        return true;
      }
      return n % address.value == address.start;
    case AK_LAST:
      return at_last_line(editor);
    case AK_PLUS:
      // `start` is the last line of the open range, set when it opened.
      return n >= address.start;
    case AK_MULTIPLE:
      return address.value == 0 || n % address.value == 0;
    case AK_REGEX: {
      LineBuffer& p = editor.pattern_space;
      line_put_nul(p);
      int rc = regexec(address.regex, reinterpret_cast<const char*>(p.bytes), 0, nullptr, 0);
      if (rc == REG_ESPACE) fatal_error("Memory exhausted");
      return rc == 0;
    }
  }
  fatal_error("INTERNAL ERROR: bad address type");
}

namespace {

// Whether the second address already ends the range on the line that opens it. A regular
// expression is first tried on the next line; +N opens a range of N more lines (none for 0).
bool ends_on_first_line(AddressSpec& to, Editor& editor) {
  switch (to.kind) {
    case AK_REGEX:
      return false;
    case AK_PLUS:
      to.start = editor.input.lines_read + to.value;
      return to.value == 0;
    default:
      return address_matches(to, editor, true);
  }
}

}  // namespace

bool command_selected(ScriptCommand& command, Editor& editor) {
  bool selected = false;
  if (command.in_range) {
    selected = true;
    if (address_matches(command.to_addr, editor, true)) command.in_range = false;
  } else if (address_matches(command.from_addr, editor, false)) {
    selected = true;
    if (command.to_addr.kind != AK_NONE && !ends_on_first_line(command.to_addr, editor)) {
      command.in_range = true;
    }
  }
  return command.negated ? !selected : selected;
}

}  // namespace varn
