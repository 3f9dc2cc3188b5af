// line_number_window, pass_lines_before_window and window_is_behind (exec/line_number_window.h).
// Tests: tests/exec/line_number_window_test.cpp, tests/e2e/cases_last_line.py.
#include "exec/line_number_window.h"

#include <cstring>

#include "exec/line_buffer.h"
#include "exec/output.h"
#include "script/program_model.h"
#include "support/run_settings.h"

namespace varn {

LineNumberWindow line_number_window(const CommandBlock& top) {
  // The bounds start reversed, so the first addressed command sets both; a script of labels alone
  // leaves `active` false.
  LineNumberWindow window{false, UINT64_MAX, 0};
  for (std::size_t i = 0; i < top.count; ++i) {
    const ScriptCommand& command = top.commands[i];
    if (command.letter == ':') continue;
    // One command that is negated or lacks a first line number could act on lines outside the
    // bounds, so the whole window is given up. Nested commands need no test, since their block's
    // own address limits them.
    if (command.from_addr.kind != AK_LINE || command.negated) return LineNumberWindow{};
    // A first address 0 (0,/re/) opens its range before line 1: the window starts at once.
    const std::uint64_t n = command.in_range ? 0 : command.from_addr.value;
    if (n < window.first) window.first = n;
    if (n > window.last) window.last = n;
    window.active = true;
  }
  return window;
}

void pass_lines_before_window(const LineNumberWindow& window, Editor& editor, bool write) {
  InputState& input = editor.input;
  LineBuffer& in = editor.read_buffer;
  if (!window.active || in.used == 0 || input.stream == nullptr || input.interactive) return;
  // Line lines_read + 1 is the next; the lines numbered below `first` take no command.
  if (window.first == 0 || input.lines_read + 1 >= window.first) return;
  std::uint64_t left = window.first - 1 - input.lines_read;
  const unsigned char eol = line_end_byte();
  const unsigned char* p = in.cursor;
  const unsigned char* end = in.cursor + in.used;
  while (left > 0) {
    const void* nl = std::memchr(p, eol, static_cast<std::size_t>(end - p));
    // A line cut off by the end of the block stays in the buffer, uncounted, for the line reader
    // to complete.
    if (nl == nullptr) break;
    p = static_cast<const unsigned char*>(nl) + 1;
    --left;
  }
  const auto n = static_cast<std::size_t>(p - in.cursor);
  if (n == 0) return;
  // In that example, a block with only 4 line ends leaves left at 2, so lines_read becomes 10 - 1
  // - 2 = 7.
  input.lines_read = window.first - 1 - left;
  if (write) emit_whole_lines(editor.streams, in.cursor, n, editor.output);
  in.cursor += n;
  in.used -= n;
}

bool window_is_behind(const LineNumberWindow& window, const Editor& editor) {
  if (!window.active || editor.input.lines_read < window.last) return false;
  // A range can outlive `last`: `5,/x/p` has last 5 but goes on acting until /x/ matches.
  for (std::size_t i = 0; i < editor.range_count; ++i) {
    if (editor.ranges[i].open) return false;
  }
  return true;
}

}  // namespace varn
