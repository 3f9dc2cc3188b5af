// Runs of the real binary that a case table cannot describe, because the test must act while the
// run goes on: -u answering each line of a pipe before the next one is written, -i interrupted by
// a signal in the middle of a file, and -i on a file system that is full or read-only (a small
// tmpfs, when the test may mount one).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/child_process.h"
#include "common/scratch_dir.h"

namespace {

using varn_test::read_file;
using varn_test::ScratchDir;

// A varn process whose standard input and output are pipes held by the test.
struct LiveRun {
  pid_t pid = -1;
  int to_child = -1;    // the child's standard input
  int from_child = -1;  // the child's standard output
};

LiveRun start(const std::vector<std::string>& args, const std::string& cwd) {
  int in[2];
  int out[2];
  LiveRun run;
  if (pipe(in) != 0 || pipe(out) != 0) return run;
  std::vector<std::string> words{VARN_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  run.pid = fork();
  if (run.pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  run.to_child = in[1];
  run.from_child = out[0];
  return run;
}

// Reads from `fd` until `want` bytes came or `seconds` passed; returns what came.
std::string read_for(int fd, std::size_t want, int seconds) {
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (got.size() < want) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char chunk[256];
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    got.append(chunk, static_cast<std::size_t>(n));
  }
  return got;
}

void write_all(int fd, const std::string& text) {
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

int wait_status(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

// The names in directory `path`, sorted, joined by '|'.
std::string listing(const std::string& path) {
  varn_test::ChildResult r = varn_test::run_program({"/bin/ls", "-A", path});
  std::string names;
  for (char c : r.out) names += c == '\n' ? '|' : c;
  return names;
}

// Waits until `path` holds a name other than `original` (the new copy); false after 5 seconds.
bool new_copy_appears(const std::string& dir, const std::string& original) {
  for (int i = 0; i < 500; ++i) {
    if (listing(dir) != original + "|") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// One exchange with a run under -u: `write` is sent to its standard input ("" closes it), then
// `answer` must come back on its standard output within 5 seconds; after the close, nothing
// more may follow it.
struct LiveStep {
  std::string write;
  std::string answer;
};

struct LiveCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<LiveStep> steps;
};

TEST(Unbuffered, AnswersWhatEachWriteBringsBeforeTheNext) {
  const LiveCase cases[] = {
      // Each line is written only after the answer to the one before has been read back: a run
      // that waited for more input or kept its output in a buffer would stall here.
      {"each line before the next arrives",
       {"-u", "p"},
       {{"a\n", "a\na\n"}, {"b\n", "b\nb\n"}, {"", ""}}},
      // One write holding two whole lines and the start of a third: both lines are answered
      // without waiting for more. The third is completed by the next write, and the last line of
      // the input keeps its missing newline.
      {"lines cut out of what each read brings",
       {"-u", "s/^/>/"},
       {{"a\nb\nc", ">a\n>b\n"}, {"d\ne", ">cd\n"}, {"", ">e"}}},
      // Under -z a line ends at its NUL, not at a newline. The n command writes its line before
      // it waits for the next one.
      {"NUL-separated lines and the line before n",
       {"-u", "-z", "n;s/^/>/"},
       {{std::string("a\nb\0", 4), std::string("a\nb\0", 4)},
        {std::string("c\0", 2), std::string(">c\0", 3)},
        {"", ""}}},
  };
  for (const LiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    LiveRun run = start(c.args, "");
    ASSERT_GT(run.pid, 0);
    for (const LiveStep& step : c.steps) {
      if (step.write.empty()) {
        close(run.to_child);
        // One byte more than the answer: the read waits for the end of the output.
        EXPECT_EQ(read_for(run.from_child, step.answer.size() + 1, 5), step.answer);
      } else {
        write_all(run.to_child, step.write);
        EXPECT_EQ(read_for(run.from_child, step.answer.size(), 5), step.answer);
      }
    }
    close(run.from_child);
    EXPECT_EQ(wait_status(run.pid), 0);
  }
}

TEST(InPlace, SignalInTheMiddleLeavesTheOriginalAndNoCopy) {
  // `1r /dev/stdin` makes the run wait on the test's pipe after the first line, with the new copy
  // of f created; the signal comes then.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    ScratchDir dir;
    dir.write("f", "a1\na2\n");
    LiveRun run = start({"-i.bak", "1r /dev/stdin", "f"}, dir.path(""));
    ASSERT_GT(run.pid, 0);
    ASSERT_TRUE(new_copy_appears(dir.path(""), "f"));
    kill(run.pid, sig);
    EXPECT_EQ(wait_status(run.pid), 128 + sig);
    close(run.to_child);
    close(run.from_child);
    EXPECT_EQ(listing(dir.path("")), "f|");
    EXPECT_EQ(read_file(dir.path("f")), "a1\na2\n");
  }
}

TEST(InPlace, FinishedRunAfterWaitingKeepsTheEdit) {
  // The same run as above, left to finish: the text read from the pipe lands in the file.
  ScratchDir dir;
  dir.write("f", "a1\na2\n");
  LiveRun run = start({"-i.bak", "1r /dev/stdin", "f"}, dir.path(""));
  ASSERT_GT(run.pid, 0);
  ASSERT_TRUE(new_copy_appears(dir.path(""), "f"));
  write_all(run.to_child, "in\n");
  close(run.to_child);
  EXPECT_EQ(wait_status(run.pid), 0);
  close(run.from_child);
  EXPECT_EQ(listing(dir.path("")), "f|f.bak|");
  EXPECT_EQ(read_file(dir.path("f")), "a1\nin\na2\n");
  EXPECT_EQ(read_file(dir.path("f.bak")), "a1\na2\n");
}

TEST(InPlace, SymbolicLinkStaysAndItsFileIsEditedAndBackedUp) {
  ScratchDir dir;
  dir.write("f", "a\n");
  ASSERT_EQ(symlink("f", dir.path("link").c_str()), 0);
  varn_test::ChildResult r =
      varn_test::run_program({VARN_BINARY, "-i.bak", "s/a/b/", "link"}, "", {}, dir.path(""));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  struct stat info;
  ASSERT_EQ(lstat(dir.path("link").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(read_file(dir.path("f")), "b\n");
  // The backup goes beside the file the link leads to.
  EXPECT_EQ(read_file(dir.path("f.bak")), "a\n");
  EXPECT_EQ(listing(dir.path("")), "f|f.bak|link|");
}

// A tmpfs of three 4 KiB pages mounted on a scratch directory; `mounted` is false when the test may
// not mount one (not root, or no mount permission in this container), and the tests skip.
class SmallDisk {
 public:
  SmallDisk() {
    std::string command = "mount -t tmpfs -o size=12k tmpfs " + dir_.path("") + " 2>/dev/null";
    mounted_ = geteuid() == 0 && std::system(command.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) std::system(("umount " + dir_.path("")).c_str());
  }
  bool mounted() const { return mounted_; }
  std::string path() const { return dir_.path(""); }
  bool remount_read_only() const {
    return std::system(("mount -o remount,ro " + dir_.path("")).c_str()) == 0;
  }

 private:
  ScratchDir dir_;
  bool mounted_ = false;
};

TEST(InPlace, FullDiskLeavesTheOriginalAndNoCopy) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // Two pages of text on a disk of three: the new copy runs out of space half way.
  std::string text;
  while (text.size() < 6000) text += "line of text\n";
  std::FILE* f = std::fopen((disk.path() + "/f").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
  ASSERT_EQ(std::fclose(f), 0);
  varn_test::ChildResult r =
      varn_test::run_program({VARN_BINARY, "-i", "s/text/TEXT/", "f"}, "", {}, disk.path());
  EXPECT_EQ(r.status, 4);
  // The text waits in the copy's buffer; the disk runs out when the copy is flushed.
  EXPECT_EQ(r.err, "varn: Couldn't flush {new copy of f}\n");
  EXPECT_EQ(read_file(disk.path() + "/f"), text);
  EXPECT_EQ(listing(disk.path()), "f|");
}

TEST(InPlace, ReadOnlyDirectoryLeavesTheOriginal) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  std::FILE* f = std::fopen((disk.path() + "/f").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("a\n", f);
  ASSERT_EQ(std::fclose(f), 0);
  ASSERT_TRUE(disk.remount_read_only());
  varn_test::ChildResult r =
      varn_test::run_program({VARN_BINARY, "-i", "s/a/b/", "f"}, "", {}, disk.path());
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "varn: couldn't create a new copy of f: Read-only file system\n");
  EXPECT_EQ(read_file(disk.path() + "/f"), "a\n");
  EXPECT_EQ(listing(disk.path()), "f|");
}

}  // namespace
