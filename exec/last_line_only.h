// Whether a compiled script acts on the last input line alone, so that the input may be entered at
// its last line (exec/input_stream.h). Tests: tests/exec/last_line_only_test.cpp,
// tests/e2e/cases_last_line.py, tests/e2e/last_line_differential.py.
#pragma once

namespace varn {

struct CommandBlock;

// True when running `top` over every line gives the same output, files and state as running it
// over the last line alone, with that line's number unknown. Each command of the top block is
// then a label, a `$!d` (no range), or a command addressed by `$` alone (no range, no `!`), and
// unless `autoprint_off` is set at least one `$!d` removes the lines before the last. Inside a
// `$` command (and its nested blocks) every address is none, `$` or a regular expression, with no
// range, and no command observes the line number or reaches outside the run (= e w W, s with the
// w or e flag). The run-time conditions (no -i, -s, -u or --debug) are the caller's.
bool program_acts_on_last_line_only(const CommandBlock& top, bool autoprint_off);

}  // namespace varn
