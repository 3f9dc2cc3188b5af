// Tests of support/fatal_error.cpp: the message form, the exit status, the program name and the
// termination hook. Each fatal path runs in a child process.
#include "support/fatal_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "common/child_process.h"
#include "support/run_settings.h"

namespace varn {
namespace {

using varn_test::ChildResult;
using varn_test::run_in_child;

struct FatalCase {
  const char* name;
  std::function<void()> body;
  std::string out;
  std::string err;
  int status;
};

void hook_exits_nine(int status) {
  std::fprintf(stderr, "hook saw %d\n", status);
  _exit(9);
}

// A hook that breaks its contract and returns: the run must end all the same.
void hook_returns(int) {}

TEST(FatalError, WritesNameMessageNewlineAndEndsWithStatusFour) {
  const FatalCase cases[] = {
      {"formatted arguments", [] { fatal_error("count %d of %s", 3, "x"); }, "",
       "varn: count 3 of x\n", 4},
      // Outside text goes through %s and keeps its percent signs.
      {"percent in an argument", [] { fatal_error("Couldn't open file %s", "50%s%d.txt"); }, "",
       "varn: Couldn't open file 50%s%d.txt\n", 4},
      {"program name as set by the entry point",
       [] {
         program_name = "ved";
         fatal_error("Couldn't allocate memory");
       },
       "", "ved: Couldn't allocate memory\n", 4},
      // The ordinary exit path flushes what standard output still holds.
      {"buffered output is flushed",
       [] {
         std::fputs("partial line", stdout);
         fatal_error("stop");
       },
       "partial line", "varn: stop\n", 4},
      {"end_run with another status", [] { end_run(2); }, "", "", 2},
      {"hook decides how the run ends",
       [] {
         set_termination_hook(hook_exits_nine);
         fatal_error("boom");
       },
       "", "varn: boom\nhook saw 4\n", 9},
      {"a hook that returns still ends the run",
       [] {
         set_termination_hook(hook_returns);
         end_run(4);
       },
       "", "", 4},
      // A warning has the same form and lets the run go on to its own status.
      {"warning returns to its caller",
       [] {
         warning("can't read %s: %s", "50%s.txt", "No such file");
         std::fputs("after", stdout);
         end_run(2);
       },
       "after", "varn: can't read 50%s.txt: No such file\n", 2},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChildResult r = run_in_child(c.body);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

}  // namespace
}  // namespace varn
