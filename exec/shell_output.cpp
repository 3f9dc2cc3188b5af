// emit_command_output and replace_with_command_output over platform/shell_command.h. The output
// of a command is collected in the editor's scratch buffer, which is kept for the run.
// Tests: tests/e2e/cases_extensions.py.
#include "exec/shell_output.h"

#include <cerrno>
#include <cstring>

#include "exec/editor.h"
#include "exec/output.h"
#include "platform/shell_command.h"
#include "support/checked_io.h"
#include "support/fatal_error.h"

namespace varn {
namespace {

// Block size of one read from the command's pipe.
constexpr std::size_t PIPE_BLOCK_SIZE = 4096;

// Runs `command` and collects its whole output in `command_output`. A command that cannot be
// started ends the run; its exit status is not looked at (the shell reports its own failures on
// standard error).
void run_and_collect(LineBuffer& command_output, const char* command) {
  if (command_output.bytes == nullptr) line_setup(command_output, PIPE_BLOCK_SIZE);
  command_output.used = 0;
  std::FILE* pipe = start_shell_command(command);
  if (pipe == nullptr) fatal_error(FK_COMMAND_FAILED, command, std::strerror(errno));
  for (;;) {
    if (command_output.capacity - command_output.used < PIPE_BLOCK_SIZE) {
      line_reserve(command_output, PIPE_BLOCK_SIZE);
    }
    std::size_t n =
        read_checked(command_output.bytes + command_output.used, 1, PIPE_BLOCK_SIZE, pipe);
    if (n == 0) break;
    command_output.used += n;
  }
  finish_shell_command(pipe);
}

}  // namespace

void emit_command_output(Editor& editor, const char* command) {
  LineBuffer& command_output = editor.command_output;
  run_and_collect(command_output, command);
  edit_text(editor, command_output.bytes, command_output.used, false);
}

void replace_with_command_output(Editor& editor, LineBuffer& line) {
  LineBuffer& command_output = editor.command_output;
  line_put_nul(line);
  run_and_collect(command_output, reinterpret_cast<const char*>(line.bytes));
  std::size_t n = command_output.used;
  if (n > 0 && command_output.bytes[n - 1] == '\n') n -= 1;
  line.used = 0;
  line_add_bytes(line, command_output.bytes, n);
}

}  // namespace varn
