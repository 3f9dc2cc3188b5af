// Line selection: whether an address matches the current line, and whether a command (with its
// range state and `!`) applies to it. Tests: tests/exec/script_run_test.cpp.
#pragma once

#include <cstdint>

#include "exec/editor.h"

namespace varn {

struct AddressSpec;
struct CommandBlock;
struct ScriptCommand;

// True when `address` matches the current line (number editor.input.lines_read). A line number
// matches that line, or in `end_mode` (the second address of a range) any line at or after it.
// first~step matches no line before `first`; the first test at or after it matches and reduces
// `*start` (the address's start in the editor's range state) modulo the step for the rest of the
// run, after which the lines whose number modulo the step equals it match. `$` asks
// at_last_line; a regular expression is searched in the pattern space up to its first NUL. No
// address matches every line. As second addresses only: +N matches from line `*start` on (set
// when the range opened), ~N a line whose number is a multiple of N (every line for 0). A matcher
// out of memory ends the run. `start` may be null for the kinds that keep none.
bool address_matches(const AddressSpec& address, std::uint64_t* start, Editor& editor,
                     bool end_mode);

// Numbers the commands of `program` that keep range state (a second address or a first~step
// address) and gives `editor` their state as the program starts it. Called when a run starts.
void bind_range_state(Editor& editor, CommandBlock& program);

// Whether the range of `command` is open (false for a command without range state).
bool range_open(const ScriptCommand& command, const Editor& editor);

// True when `command` applies to the current line. An open range selects the line and closes when
// its second address matches (end mode). Otherwise a matching first address selects the line and
// opens the range unless the second address is a line number or `$` that already holds (or +0, or
// a ~N whose multiple this line is); a regular expression as second address is first tried on the
// next line. `negated` inverts the answer; the range state (kept in `editor`) changes the same
// way either way.
bool command_selected(const ScriptCommand& command, Editor& editor);

}  // namespace varn
