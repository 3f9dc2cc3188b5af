// program_acts_on_last_line_only (exec/last_line_only.h): a walk over the command tree.
// Tests: tests/exec/last_line_only_test.cpp.
#include "exec/last_line_only.h"

#include "script/program_model.h"

namespace varn {

namespace {

bool block_is_last_line_safe(const CommandBlock& block);

// A command run on the last line only: its own address may be none, `$` or a regular expression
// (their answers do not depend on the lines skipped), and it must not read the line number or
// write anywhere but the output.
bool command_is_last_line_safe(const ScriptCommand& command) {
  if (command.to_addr.kind != AK_NONE) return false;
  const AddressKind kind = command.from_addr.kind;
  if (kind != AK_NONE && kind != AK_LAST && kind != AK_REGEX) return false;
  switch (command.letter) {
    case '{':
      return block_is_last_line_safe(*command.arg.block);
    case '=':
    case 'e':
    case 'w':
    case 'W':
      return false;
    case 's':
      return subst_stays_in_line(*command.arg.subst);
    default:
      return true;
  }
}

bool block_is_last_line_safe(const CommandBlock& block) {
  for (std::size_t i = 0; i < block.count; ++i) {
    if (!command_is_last_line_safe(block.commands[i])) return false;
  }
  return true;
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
    if (!command_is_last_line_safe(command)) return false;
  }
  return drops_others;
}

}  // namespace varn
