// program_acts_on_last_line_only (exec/last_line_only.h): a test of each command of the tree.
// Tests: tests/exec/last_line_only_test.cpp.
#include "exec/last_line_only.h"

#include "exec/command_walk.h"
#include "script/program_model.h"

namespace varn {

namespace {

// A command run on the last line only: its own address may be none, `$` or a regular expression
// (their answers do not depend on the lines skipped), and it must not read the line number or
// write anywhere but the output. A block passes here; its commands are tested one by one.
bool command_is_last_line_safe(const ScriptCommand& command) {
  if (command.to_addr.kind != AK_NONE) return false;
  const AddressKind kind = command.from_addr.kind;
  if (kind != AK_NONE && kind != AK_LAST && kind != AK_REGEX) return false;
  // Every letter is listed, so that a new command is not taken as safe until it is added here:
  // `=` reads the line number, `e` runs a command, `w` and `W` write files.
  switch (command.letter) {
    case '{':
    case '}':
    case ':':
    case 'a':
    case 'b':
    case 'c':
    case 'D':
    case 'd':
    case 'F':
    case 'G':
    case 'g':
    case 'H':
    case 'h':
    case 'i':
    case 'l':
    case 'N':
    case 'n':
    case 'P':
    case 'p':
    case 'Q':
    case 'q':
    case 'R':
    case 'r':
    case 'T':
    case 't':
    case 'v':
    case 'x':
    case 'y':
    case 'z':
      return true;
    case 's':
      return subst_stays_in_line(*command.arg.subst);
    default:  // '=', 'e', 'w', 'W' and any letter added later
      return false;
  }
}

}  // namespace

bool program_acts_on_last_line_only(const CommandBlock& top, bool autoprint_off) {
  bool drops_others = autoprint_off;
  for (std::size_t i = 0; i < top.count; ++i) {
    const ScriptCommand& command = top.commands[i];
    if (command.letter == ':') continue;
    if (command.from_addr.kind != AK_LAST || command.to_addr.kind != AK_NONE) return false;
    if (command.negated) {
      // `$!d`: every line before the last ends its cycle here, printing nothing.
      if (command.letter != 'd') return false;
      drops_others = true;
      continue;
    }
    if (!command_passes(command, command_is_last_line_safe)) return false;
  }
  return drops_others;
}

}  // namespace varn
