// Tests of the input stream (exec/input_stream.h): lines across files, the final-newline rule,
// missing and empty files, long lines, standard input named twice and the `$` look-ahead. Each
// run reads in a child and writes one record per line: [number:text:has_newline] and, when the
// case asks for it, the `$` answer after the text.
#include "exec/input_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/child_process.h"
#include "common/scratch_dir.h"
#include "exec/editor.h"
#include "support/run_settings.h"

namespace varn {
namespace {

struct InputCase {
  const char* name;
  std::vector<std::string> operands;  // "@name" is a file of `files`, "-" standard input, else a
                                      // file name that does not exist
  std::vector<std::pair<std::string, std::string>> files;
  std::string stdin_text;
  bool posix;       // POSIXLY_CORRECT
  bool test_last;   // call at_last_line on every line
  std::string out;  // records
  std::string err;  // with "DIR/" for the scratch directory
  unsigned unreadable;
};

const InputCase input_cases[] = {
    // The final-newline rule.
    {"only operand without final newline",
     {"@a"},
     {{"a", "x\ny"}},
     "",
     false,
     false,
     "[1:x:1][2:y:0]",
     "",
     0},
    {"same file twice: only the second copy lacks it",
     {"@a", "@a"},
     {{"a", "x\ny"}},
     "",
     false,
     false,
     "[1:x:1][2:y:1][3:x:1][4:y:0]",
     "",
     0},
    {"one-line file twice",
     {"@a", "@a"},
     {{"a", "y"}},
     "",
     false,
     true,
     "[1:y:1:0][2:y:0:1]",
     "",
     0},
    {"POSIXLY_CORRECT supplies every newline",
     {"@a"},
     {{"a", "x\ny"}},
     "",
     true,
     false,
     "[1:x:1][2:y:1]",
     "",
     0},
    {"a missing name after it still counts as following",
     {"@a", "nothere"},
     {{"a", "y"}},
     "",
     false,
     false,
     "[1:y:1]",
     "varn: can't read nothere: No such file or directory\n",
     1},
    {"standard input without final newline", {}, {}, "p\nq", false, false, "[1:p:1][2:q:0]", "", 0},
    // Empty input, empty lines, counting across files.
    {"no input at all", {}, {}, "", false, false, "", "", 0},
    {"only empty files", {"@e", "@e"}, {{"e", ""}}, "", false, false, "", "", 0},
    {"empty lines are lines", {"@a"}, {{"a", "\n\n"}}, "", false, false, "[1::1][2::1]", "", 0},
    {"numbers go on across files",
     {"@a", "@b"},
     {{"a", "1\n2\n"}, {"b", "3\n"}},
     "",
     false,
     false,
     "[1:1:1][2:2:1][3:3:1]",
     "",
     0},
    {"missing middle name reported in its turn",
     {"@a", "gone", "@b"},
     {{"a", "a1\n"}, {"b", "b1\n"}},
     "",
     false,
     false,
     "[1:a1:1][2:b1:1]",
     "varn: can't read gone: No such file or directory\n",
     1},
    {"standard input named twice is read twice",
     {"-", "@a", "-"},
     {{"a", "f\n"}},
     "s\n",
     false,
     false,
     "[1:s:1][2:f:1]",
     "",
     0},
    // The `$` look-ahead.
    {"last line of the only file",
     {"@a"},
     {{"a", "1\n2\n"}},
     "",
     false,
     true,
     "[1:1:1:0][2:2:1:1]",
     "",
     0},
    {"later files empty or missing",
     {"@a", "@e", "nope", "@e"},
     {{"a", "1\n2\n"}, {"e", ""}},
     "",
     false,
     true,
     "[1:1:1:0][2:2:1:1]",
     "varn: can't read nope: No such file or directory\n",
     1},
    {"look-ahead moves on to the next file with data",
     {"@a", "@e", "@b"},
     {{"a", "1\n"}, {"e", ""}, {"b", "2\n3"}},
     "",
     false,
     true,
     "[1:1:1:0][2:2:1:0][3:3:0:1]",
     "",
     0},
    {"last line of standard input", {}, {}, "1\n2\n", false, true, "[1:1:1:0][2:2:1:1]", "", 0},
};

std::string record(Editor& editor, bool test_last) {
  const InputState& input = editor.input;
  const LineBuffer& pattern_space = editor.pattern_space;
  std::string text(reinterpret_cast<const char*>(pattern_space.bytes), pattern_space.used);
  std::string r = "[" + std::to_string(input.lines_read) + ":" + text + ":" +
                  (pattern_space.has_newline ? "1" : "0");
  if (test_last) r += at_last_line(editor) ? ":1" : ":0";
  return r + "]";
}

TEST(InputStream, ReadsLinesAcrossNames) {
  for (const InputCase& c : input_cases) {
    SCOPED_TRACE(c.name);
    varn_test::ScratchDir dir;
    for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
    std::vector<std::string> operands;
    for (const std::string& op : c.operands) {
      operands.push_back(op[0] == '@' ? dir.path(op.substr(1)) : op);
    }
    varn_test::ChildResult r = varn_test::run_in_child(
        [&] {
          strict_posix = c.posix;
          std::vector<const char*> names;
          for (const std::string& op : operands) names.push_back(op.c_str());
          names.push_back(nullptr);
          Editor editor;
          editor_setup(editor);
          input_begin(editor, names.data());
          std::string out;
          while (next_line(editor, false)) out += record(editor, c.test_last);
          close_input(editor);
          out += "#" + std::to_string(editor.input.unreadable);
          std::fputs(out.c_str(), stdout);
        },
        c.stdin_text);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out + "#" + std::to_string(c.unreadable));
    EXPECT_EQ(r.err, c.err);
  }
}

// Lines longer than the read block, and lines that straddle block boundaries, are assembled whole,
// a 10 MB line too.
TEST(InputStream, AssemblesLinesAcrossBlocks) {
  varn_test::ScratchDir dir;
  std::string l1(READ_BLOCK_SIZE - 1, 'a');      // with its newline exactly one block
  std::string l2(READ_BLOCK_SIZE * 3 + 5, 'b');  // spans four blocks
  std::string l3(10 * 1024 * 1024, 'c');
  l3[5000000] = 'M';
  std::string path = dir.write("long", l1 + "\n" + l2 + "\n" + l3 + "\nend");
  const char* names[] = {path.c_str(), nullptr};
  Editor editor;
  editor_setup(editor);
  input_begin(editor, names);
  const InputState& input = editor.input;
  const LineBuffer& pattern_space = editor.pattern_space;
  std::string out;
  while (next_line(editor, false)) {
    std::string text(reinterpret_cast<const char*>(pattern_space.bytes), pattern_space.used);
    const std::string* want = input.lines_read == 1   ? &l1
                              : input.lines_read == 2 ? &l2
                              : input.lines_read == 3 ? &l3
                                                      : nullptr;
    out += std::to_string(pattern_space.used) + (want && text == *want ? "=" : "!") +
           (pattern_space.has_newline ? "n " : "- ");
  }
  close_input(editor);
  editor_release(editor);
  EXPECT_EQ(out, std::to_string(READ_BLOCK_SIZE - 1) + "=n " +
                     std::to_string(READ_BLOCK_SIZE * 3 + 5) + "=n 10485760=n 3!- ");
}

// N appends the next line after what the pattern space holds.
TEST(InputStream, AppendKeepsThePatternSpace) {
  varn_test::ChildResult r = varn_test::run_in_child(
      [] {
        Editor editor;
        editor_setup(editor);
        input_begin(editor, nullptr);
        const LineBuffer& pattern_space = editor.pattern_space;
        next_line(editor, false);
        next_line(editor, true);
        std::string text(reinterpret_cast<const char*>(pattern_space.bytes), pattern_space.used);
        bool more = next_line(editor, true);
        std::printf("%s|%d|%d|%llu", text.c_str(), pattern_space.has_newline ? 1 : 0, more ? 1 : 0,
                    static_cast<unsigned long long>(editor.input.lines_read));
      },
      "one\ntwo\n");
  EXPECT_EQ(r.status, 0);
  // After the failed read has_newline is false and the count stays at 2.
  EXPECT_EQ(r.out, "onetwo|0|0|2");
}

}  // namespace
}  // namespace varn

namespace varn {
namespace {

// Reads from `fd` until `want` bytes came or 5 seconds passed; returns what came.
std::string read_with_timeout(int fd, std::size_t want) {
  std::string got;
  while (got.size() < want) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

// A terminal is read up to each newline, so a typed line is processed before the next is typed
// (a block read would wait for a whole block and the test would time out).
TEST(InputStream, TerminalLinesAreProcessedAsTyped) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string slave_name = ptsname(master);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(master);
    close(out[0]);
    int slave = open(slave_name.c_str(), O_RDWR);
    if (slave < 0 || dup2(slave, 0) < 0) _exit(3);
    Editor editor;
    editor_setup(editor);
    input_begin(editor, nullptr);
    const LineBuffer& pattern_space = editor.pattern_space;
    while (next_line(editor, false)) {
      std::string r =
          "[" +
          std::string(reinterpret_cast<const char*>(pattern_space.bytes), pattern_space.used) + "]";
      if (write(out[1], r.data(), r.size()) < 0) _exit(3);
    }
    _exit(editor.input.interactive ? 0 : 5);
  }
  close(out[1]);
  ASSERT_EQ(write(master, "one\n", 4), 4);
  EXPECT_EQ(read_with_timeout(out[0], 5), "[one]");
  ASSERT_EQ(write(master, "two\n", 4), 4);
  EXPECT_EQ(read_with_timeout(out[0], 5), "[two]");
  ASSERT_EQ(write(master, "\x04", 1), 1);  // end of file on a terminal in canonical mode
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);  // 5: not taken for a terminal
  close(out[0]);
  close(master);
}

}  // namespace
}  // namespace varn
