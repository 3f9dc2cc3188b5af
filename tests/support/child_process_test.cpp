// Tests of the test helper tests/common/child_process.cpp: outputs, statuses, standard input,
// environment changes and the working directory of a child.
#include "common/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace varn_test {
namespace {

TEST(RunInChild, CapturesBothOutputsStatusAndInput) {
  ChildResult r = run_in_child([] {
    std::fputs("to out", stdout);
    std::fputs("to err", stderr);
  });
  EXPECT_EQ(r.out, "to out");
  EXPECT_EQ(r.err, "to err");
  EXPECT_EQ(r.status, 0);

  // An ordinary exit code comes through unchanged, while death by a signal is reported as 128 plus
  // its number, so SIGKILL (9) gives 137.
  EXPECT_EQ(run_in_child([] { std::exit(5); }).status, 5);
  EXPECT_EQ(run_in_child([] { raise(SIGKILL); }).status, 128 + SIGKILL);

  // Far more than a pipe holds, each way: input, output and error are moved at once, so
  // nothing blocks.
  std::string big(1 << 19, 'q');
  // The child echoes 524288 bytes while it reads. A parent that sent all the input before
  // collecting any output would deadlock with it once the pipes filled.
  r = run_in_child(
      [] {
        // stderr is unbuffered by default, so without this each fputc below would be a separate
        // write.
        std::setvbuf(stderr, nullptr, _IOFBF, 4096);
        // An int, so that EOF stays distinct from every byte value.
        int c;
        while ((c = std::getchar()) != EOF) {
          std::putchar(c);
          std::fputc(c == 'q' ? 'e' : '?', stderr);
        }
      },
      big);
  EXPECT_EQ(r.out.size(), big.size());
  EXPECT_EQ(r.out, big);
  EXPECT_EQ(r.err, std::string(big.size(), 'e'));

  // A child that never reads its input still ends normally.
  r = run_in_child([] { std::fputs("ignored", stdout); }, std::string(1 << 20, 'x'));
  // The child exits with most of its 1 MiB of input unread, so the parent must survive writing to
  // a pipe that has lost its reader.
  EXPECT_EQ(r.out, "ignored");
  EXPECT_EQ(r.status, 0);
}

TEST(RunProgram, RunsWithArgumentsInputEnvironmentAndDirectory) {
  // Set in the parent because the kept, removed and replaced cases all start from an inherited
  // value.
  setenv("VARN_HELPER_PROBE", "present", 1);
  struct Case {
    const char* name;
    std::vector<std::string> argv;
    std::string input;
    // NAME=value sets a variable for the child; a bare NAME removes it.
    std::vector<std::string> env;
    // Empty means no change of directory is asked for.
    std::string cwd;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {"arguments", {"/bin/echo", "a", "b c"}, "", {}, "", "a b c\n", 0},
      {"exit status", {"/bin/sh", "-c", "exit 3"}, "", {}, "", "", 3},
      {"standard input", {"/bin/cat"}, "line 1\nline 2", {}, "", "line 1\nline 2", 0},
      {"variable added",
       {"/bin/sh", "-c", "echo \"$NEW_ONE\""},
       "",
       {"NEW_ONE=x y"},
       "",
       "x y\n",
       0},
      {"variable kept",
       {"/bin/sh", "-c", "echo \"$VARN_HELPER_PROBE\""},
       "",
       {},
       "",
       "present\n",
       0},
      {"variable removed",
       {"/bin/sh", "-c", "echo \"${VARN_HELPER_PROBE-unset}\""},
       "",
       {"VARN_HELPER_PROBE"},
       "",
       "unset\n",
       0},
      {"variable replaced",
       {"/bin/sh", "-c", "echo \"$VARN_HELPER_PROBE\""},
       "",
       {"VARN_HELPER_PROBE=other"},
       "",
       "other\n",
       0},
      {"directory", {"/bin/sh", "-c", "pwd"}, "", {}, "/", "/\n", 0},
      {"missing program", {"/nonexistent/program"}, "", {}, "", "", 127},
  };
  // Standard error is not compared, so a case may write there unnoticed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildResult r = run_program(c.argv, c.input, c.env, c.cwd);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
  }
  // The expectations above are non-fatal, so this cleanup is reached even after a mismatch.
  unsetenv("VARN_HELPER_PROBE");
}

}  // namespace
}  // namespace varn_test
