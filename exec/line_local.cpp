// program_is_line_local (exec/line_local.h): a test of each command of the tree.
// Tests: tests/exec/line_local_test.cpp.
#include "exec/line_local.h"

#include "exec/command_walk.h"
#include "script/program_model.h"

namespace varn {

namespace {

bool command_is_line_local(const ScriptCommand& command) {
  if (command.to_addr.kind != AK_NONE) return false;
  if (command.from_addr.kind != AK_NONE && command.from_addr.kind != AK_REGEX) return false;
  switch (command.letter) {
    case '{':  // its commands are tested one by one
    case '}':
    case ':':
    case 'b':
    case 't':
    case 'T':
    case 'd':
    case 'p':
    case 'l':
    case 'y':
    case 'z':
    case 'v':
    case 'a':
    case 'i':
    case 'c':
      return true;
    case 's':
      return subst_stays_in_line(*command.arg.subst);
    default:
      return false;
  }
}

}  // namespace

bool program_is_line_local(const CommandBlock& top) {
  return every_command_passes(top, command_is_line_local);
}

}  // namespace varn
