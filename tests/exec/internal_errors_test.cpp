// The executor's internal errors (a command letter or an address kind that the compiler never
// produces) and the read error of an interactive input: each ends the run with its message and
// status 4. Relies on tests/exec/script_runner.h.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "script/program_model.h"
#include "script/script_compiler.h"
#include "script_runner.h"

namespace varn {
namespace {

struct InternalErrorCase {
  const char* name;
  std::function<void(CommandBlock&)>
      damage;  // changes the program (or standard input) before the run
  const char* err;
};

TEST(ExecutionCycle, InternalErrorsEndTheRun) {
  const InternalErrorCase cases[] = {
      {"command letter the compiler never makes",
       [](CommandBlock& program) { program.commands[0].letter = 'K'; },
       "varn: INTERNAL ERROR: Bad cmd K\n"},
      {"address kind the compiler never makes",
       [](CommandBlock& program) {
         program.commands[0].from_addr.kind = static_cast<AddressKind>(9);
       },
       "varn: INTERNAL ERROR: bad address type\n"},
      // The null device is a character device, so it is read as a terminal; opened write-only,
      // every read of it fails.
      {"read error on an interactive input",
       [](CommandBlock&) {
         int fd = open("/dev/null", O_WRONLY);
         if (fd < 0 || dup2(fd, 0) < 0) _exit(3);
       },
       "varn: input read error: Bad file descriptor\n"},
  };
  for (const InternalErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    varn_test::EditRun run;
    run.scripts = {"p"};
    run.stdin_text = "a\n";
    run.before_run = c.damage;
    varn_test::EditResult r = varn_test::run_edit(run);
    EXPECT_EQ(r.child.status, 4);
    EXPECT_EQ(r.child.err, c.err);
    EXPECT_EQ(r.child.out, "");
  }
}

}  // namespace
}  // namespace varn
