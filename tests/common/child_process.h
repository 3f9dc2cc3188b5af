// Test helper: run a function or a program in a child process and capture what it wrote to
// standard output and standard error, and how it ended. Every fatal path is tested through it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace varn_test {

struct ChildResult {
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
  int status;       // exit status, or 128 + signal number when the child was killed
};

// Forks; the child feeds `input` to its standard input, runs `body`, flushes its streams and exits
// with status 0 if `body` returns. The parent collects both outputs and the status.
ChildResult run_in_child(const std::function<void()>& body, const std::string& input = "");

// Runs `body` in a child and checks that it ends the run as fatal_error does: nothing on standard
// output, exactly `err` on standard error, status 4.
void expect_fatal_end(const std::function<void()>& body, const std::string& err);

// Runs `argv[0]` (a path) with the arguments of `argv`, `input` on standard input, the current
// environment less LC_ALL, LC_CTYPE and LANG (they would choose varn's default character set) plus
// `env` ("NAME=value"; "NAME" alone removes NAME), in directory `cwd` when it is not empty.
ChildResult run_program(const std::vector<std::string>& argv, const std::string& input = "",
                        const std::vector<std::string>& env = {}, const std::string& cwd = "");

}  // namespace varn_test
