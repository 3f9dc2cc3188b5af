// Scripts whose commands are all addressed by a first line number: the lines before the first of
// them pass without the cycle, and under -n the input is left unread once the last of them is
// behind and no range is open. Tests: tests/exec/line_number_window_test.cpp,
// tests/e2e/cases_last_line.py.
#pragma once

#include <cstdint>

#include "exec/editor.h"

namespace varn {

struct CommandBlock;

// The lines a script can act on: no command applies before line `first`, and after the cycle of
// line `last` none can apply again unless a range is still open. `active` is false when some
// command of the top block (labels aside) has no line number as its first address, or has `!`.
struct LineNumberWindow {
  bool active;
  std::uint64_t first;
  std::uint64_t last;
};

// The window of `top`: the smallest and the largest first address of its commands.
LineNumberWindow line_number_window(const CommandBlock& top);

// Takes the complete lines of the read buffer of `editor` that come before line window.first
// (counting them in input.lines_read) and writes them unchanged to the editor's output when
// `write` is set. Does nothing when the window is not active, no block is being read, or the
// stream is interactive.
void pass_lines_before_window(const LineNumberWindow& window, Editor& editor, bool write);

// True when the cycle of the current line was the last one that can act: the window is active,
// its last line has been read and no range of the script is open.
bool window_is_behind(const LineNumberWindow& window, const Editor& editor);

}  // namespace varn
