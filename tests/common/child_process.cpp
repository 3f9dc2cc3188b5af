// Runs a function or a program in a child process with pipes on its three standard streams and
// collects both outputs and the exit status. Tests: tests/support/child_process_test.cpp.
#include "common/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace varn_test {

namespace {

// Ends the test run: the helper cannot work without pipes or processes.
[[noreturn]] void helper_failure(const char* what) {
  std::fprintf(stderr, "child_process: %s: %s\n", what, std::strerror(errno));
  std::abort();
}

struct Pipes {
  int in[2];   // parent writes in[1], child reads in[0]
  int out[2];  // child writes out[1], parent reads out[0]
  int err[2];
};

Pipes make_pipes() {
  Pipes p;
  if (pipe(p.in) != 0 || pipe(p.out) != 0 || pipe(p.err) != 0) helper_failure("pipe");
  return p;
}

// In the child: connect the pipes to descriptors 0, 1 and 2 and close the rest of them.
void connect_child(const Pipes& p) {
  signal(SIGPIPE, SIG_DFL);
  if (dup2(p.in[0], 0) < 0 || dup2(p.out[1], 1) < 0 || dup2(p.err[1], 2) < 0) _exit(126);
  for (int fd : {p.in[0], p.in[1], p.out[0], p.out[1], p.err[0], p.err[1]}) close(fd);
  // The stdio streams may carry state from the parent (an end-of-file flag, say).
  clearerr(stdin);
  clearerr(stdout);
  clearerr(stderr);
}

// In the parent: feed `input` and read both outputs at once, so neither side can block the other,
// then wait for the child.
ChildResult collect(pid_t pid, const Pipes& p, const std::string& input) {
  close(p.in[0]);
  close(p.out[1]);
  close(p.err[1]);
  int in_fd = p.in[1];
  if (input.empty()) {
    close(in_fd);
    in_fd = -1;
  } else {
    fcntl(in_fd, F_SETFL, fcntl(in_fd, F_GETFL) | O_NONBLOCK);
  }
  int out_fd = p.out[0];
  int err_fd = p.err[0];
  std::size_t written = 0;
  ChildResult result{"", "", -1};
  char chunk[4096];
  while (in_fd >= 0 || out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    nfds_t nfds = 0;
    if (in_fd >= 0) fds[nfds++] = {in_fd, POLLOUT, 0};
    if (out_fd >= 0) fds[nfds++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[nfds++] = {err_fd, POLLIN, 0};
    if (poll(fds, nfds, -1) < 0) {
      if (errno == EINTR) continue;
      helper_failure("poll");
    }
    for (nfds_t i = 0; i < nfds; ++i) {
      if (fds[i].revents == 0) continue;
      int fd = fds[i].fd;
      if (fd == in_fd) {
        ssize_t n = write(fd, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        // A child that stops reading closes the pipe: the rest of the input is dropped.
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
          close(in_fd);
          in_fd = -1;
        }
      } else {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) {
          close(fd);
          (fd == out_fd ? out_fd : err_fd) = -1;
          continue;
        }
        (fd == out_fd ? result.out : result.err).append(chunk, static_cast<std::size_t>(n));
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) helper_failure("waitpid");
  }
  if (WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.status = 128 + WTERMSIG(status);
  }
  return result;
}

// Runs `child` in a forked process connected to fresh pipes; the parent ignores SIGPIPE while it
// feeds the input, so a child that exits early cannot kill the test binary.
template <typename Child>
ChildResult run_forked(const std::string& input, const Child& child) {
  std::fflush(nullptr);  // nothing buffered in the parent may be written twice
  Pipes p = make_pipes();
  struct sigaction ignore = {}, saved = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  pid_t pid = fork();
  if (pid < 0) helper_failure("fork");
  if (pid == 0) {
    connect_child(p);
    child();
  }
  ChildResult result = collect(pid, p, input);
  sigaction(SIGPIPE, &saved, nullptr);
  return result;
}

// The current environment less the locale variables, with the changes of `env` applied:
// "NAME=value" sets, "NAME" removes.
std::vector<std::string> changed_environment(const std::vector<std::string>& env) {
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) result.emplace_back(*e);
  std::vector<std::string> changes = {"LC_ALL", "LC_CTYPE", "LANG"};
  changes.insert(changes.end(), env.begin(), env.end());
  for (const std::string& change : changes) {
    std::string name = change.substr(0, change.find('='));
    std::erase_if(result, [&](const std::string& entry) {
      return entry.compare(0, name.size(), name) == 0 && entry.size() > name.size() &&
             entry[name.size()] == '=';
    });
    if (change.find('=') != std::string::npos) result.push_back(change);
  }
  return result;
}

}  // namespace

ChildResult run_in_child(const std::function<void()>& body, const std::string& input) {
  return run_forked(input, [&] {
    body();
    std::fflush(nullptr);
    _exit(0);
  });
}

ChildResult run_program(const std::vector<std::string>& argv, const std::string& input,
                        const std::vector<std::string>& env, const std::string& cwd) {
  // Everything exec needs is built before the fork; the child only changes directory and execs.
  std::vector<std::string> envs = changed_environment(env);
  std::vector<char*> arg_ptrs;
  for (const std::string& a : argv) arg_ptrs.push_back(const_cast<char*>(a.c_str()));
  arg_ptrs.push_back(nullptr);
  std::vector<char*> env_ptrs;
  for (const std::string& e : envs) env_ptrs.push_back(const_cast<char*>(e.c_str()));
  env_ptrs.push_back(nullptr);
  return run_forked(input, [&] {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) {
      std::fprintf(stderr, "child_process: cannot enter %s: %s\n", cwd.c_str(),
                   std::strerror(errno));
      _exit(127);
    }
    if (!argv.empty()) execve(arg_ptrs[0], arg_ptrs.data(), env_ptrs.data());
    std::fprintf(stderr, "child_process: cannot run %s: %s\n",
                 argv.empty() ? "(nothing)" : argv[0].c_str(), std::strerror(errno));
    _exit(127);
  });
}

void expect_fatal_end(const std::function<void()>& body, const std::string& err) {
  ChildResult r = run_in_child(body);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, err);
  EXPECT_EQ(r.status, 4);
}

}  // namespace varn_test
