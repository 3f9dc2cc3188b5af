// End-to-end tests of the executor: scripts compiled by the real compiler and run by process_input
// over standard input and files, compared byte for byte with the output worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/scratch_dir.h"
#include "compiled_script.h"
#include "exec/execution_cycle.h"
#include "script/script_compiler.h"
#include "script_runner.h"
#include "support/run_settings.h"

namespace varn {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct RunCase {
  const char* name;
  std::vector<std::string> scripts;
  std::string stdin_text;
  std::vector<std::string> operands;
  Files files;
  bool quiet;
  std::string out;
  std::string err = "";
  int status = 0;
  Files out_files = {};  // files expected in DIR after the run
  CtypeKind ctype = ASCII;
  bool posix = false;
};

const char* const L5 = "1\n2\n3\n4\n5\n";
const char* const L3 = "1\n2\n3\n";

void check_cases(const std::vector<RunCase>& cases) {
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    varn_test::EditRun run;
    run.scripts = c.scripts;
    run.stdin_text = c.stdin_text;
    run.operands = c.operands;
    run.files = c.files;
    run.quiet = c.quiet;
    run.ctype = c.ctype;
    run.posix = c.posix;
    std::vector<std::string> read_back;
    for (const auto& f : c.out_files) read_back.push_back(f.first);
    varn_test::EditResult r = varn_test::run_edit(run, read_back);
    EXPECT_EQ(r.child.out, c.out);
    EXPECT_EQ(r.child.err, c.err);
    EXPECT_EQ(r.child.status, c.status);
    EXPECT_EQ(r.files, c.out_files);
  }
}

TEST(ExecutionCycle, RunsCommandsOverEveryLine) {
  check_cases({
      // The cycle and the automatic print.
      {"empty script copies the input", {""}, "a\nb\n", {}, {}, false, "a\nb\n"},
      {"empty script with -n writes nothing", {""}, "a\nb\n", {}, {}, true, ""},
      {"last line without newline stays so", {""}, "a\nb", {}, {}, false, "a\nb"},
      {"POSIXLY_CORRECT supplies the newline",
       {""},
       "a\nb",
       {},
       {},
       false,
       "a\nb\n",
       "",
       0,
       {},
       ASCII,
       true},
      {"p prints twice", {"p"}, "a\nb\n", {}, {}, false, "a\na\nb\nb\n"},
      {"empty input runs no cycle", {"i\\\nX"}, "", {}, {}, false, ""},
      // Addresses and ranges.
      {"2,4p", {"2,4p"}, L5, {}, {}, false, "1\n2\n2\n3\n3\n4\n4\n5\n"},
      {"4,2p selects line 4 only", {"4,2p"}, L5, {}, {}, false, "1\n2\n3\n4\n4\n5\n"},
      {"2,/x/ ignores an x on line 2",
       {"2,/x/p"},
       "1\nx2\n3\nx4\n5\n",
       {},
       {},
       true,
       "x2\n3\nx4\n"},
      {"line 0 never opens a range", {"0,3p"}, L3, {}, {}, true, ""},
      {"/a/,/b/ open at the last line selects it",
       {"/a/,/b/p"},
       "x\na\nq\n",
       {},
       {},
       true,
       "a\nq\n"},
      {"regex range reopens after it ends", {"/a/,/b/d"}, "a\nb\nc\na\nx\n", {}, {}, false, "c\n"},
      {"1~2d deletes odd lines", {"1~2d"}, L5, {}, {}, false, "2\n4\n"},
      {"4~3p reduces its start once",
       {"4~3p"},
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n",
       {},
       {},
       true,
       "4\n7\n10\n"},
      {"5~5p: the start equal to the step",
       {"5~5p"},
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n",
       {},
       {},
       true,
       "5\n10\n"},
      {"2~5p: a start below the step",
       {"2~5p"},
       "1\n2\n3\n4\n5\n6\n7\n8\n",
       {},
       {},
       true,
       "2\n7\n"},
      {"0~3p", {"0~3p"}, "1\n2\n3\n4\n5\n6\n7\n", {}, {}, true, "3\n6\n"},
      {"regex address", {"/b/d"}, "a\nb\nc\n", {}, {}, false, "a\nc\n"},
      {"a NUL ends the text an address sees",
       {"/b/d"},
       std::string("a\0b\n", 4),
       {},
       {},
       false,
       std::string("a\0b\n", 4)},
      {"2!d keeps line 2", {"2!d"}, L3, {}, {}, false, "2\n"},
      {"1,3!p", {"1,3!p"}, L5, {}, {}, false, "1\n2\n3\n4\n4\n5\n5\n"},
      // $ across files.
      {"$p with later files empty",
       {"$p"},
       "",
       {"@a", "@e", "@e"},
       {{"a", "1\n2\n"}, {"e", ""}},
       false,
       "1\n2\n2\n"},
      {"$p with a later file missing: reported when $ is tested",
       {"$p"},
       "",
       {"@a", "@no"},
       {{"a", "1\n2\n"}},
       false,
       "1\n2\n2\n",
       "varn: can't read DIR/no: No such file or directory\n",
       2},
      {"missing middle file",
       {""},
       "",
       {"@a", "@no", "@b"},
       {{"a", "a\n"}, {"b", "b"}},
       false,
       "a\nb",
       "varn: can't read DIR/no: No such file or directory\n",
       2},
      {"same file twice: the first copy gets a newline",
       {""},
       "",
       {"@a", "@a"},
       {{"a", "x"}},
       false,
       "x\nx"},
      {"= counts across files",
       {"="},
       "",
       {"@a", "@b"},
       {{"a", "x\n"}, {"b", "y\n"}},
       false,
       "1\nx\n2\ny\n"},
      {"$= counts the lines",
       {"$="},
       "",
       {"@a", "@b"},
       {{"a", "x\ny\n"}, {"b", "z\n"}},
       true,
       "3\n"},
  });
}

TEST(ExecutionCycle, TextCommandsAndTheAppendQueue) {
  check_cases({
      {"c on a range writes the text once at its end",
       {"2,3c\\\nTEXT"},
       "1\n2\n3\n4\n",
       {},
       {},
       false,
       "1\nTEXT\n4\n"},
      {"c on a range ending at $", {"2,$c\\\nX"}, L3, {}, {}, false, "1\nX\n"},
      {"c on single lines with !", {"2!c\\\nX"}, L3, {}, {}, false, "X\n2\nX\n"},
      {"i writes at once", {"i\\\nI"}, "a\nb\n", {}, {}, false, "I\na\nI\nb\n"},
      {"a after p and the automatic print",
       {"1a\\\nfoo", "p"},
       "l1\n",
       {},
       {},
       false,
       "l1\nl1\nfoo\n"},
      {"i at once, r and a queued in order",
       {"r DIR/rf", "a\\\nA1", "i\\\nI1"},
       "x\n",
       {},
       {{"rf", "R\n"}},
       false,
       "I1\nx\nR\nA1\n"},
      {"r of a file without final newline",
       {"r DIR/rf"},
       "x\ny\n",
       {},
       {{"rf", "R"}},
       false,
       "x\nRy\nR"},
      {"r of a missing file writes nothing", {"r DIR/none"}, "x\n", {}, {}, false, "x\n"},
      {"q drops the queued text", {"a\\\nfoo", "q"}, "1\n2\n", {}, {}, false, "1\n"},
      {"q with -n prints nothing", {"2q"}, L3, {}, {}, true, ""},
      {"n writes the queue before it reads", {"a\\\nA", "n"}, "1\n2\n", {}, {}, false, "1\nA\n2\n"},
      {"N at the end writes the queue, then the line",
       {"a\\\nQ", "N"},
       L3,
       {},
       {},
       false,
       "Q\n1\n2\nQ\n3\n"},
  });
}

TEST(ExecutionCycle, LineCommandsAndBranches) {
  check_cases({
      {"N;P;D writes every line once", {"N;P;D"}, L3, {}, {}, false, L3},
      {"N at the end supplies one newline", {"N"}, "1\n2\n3", {}, {}, false, "1\n2\n3\n"},
      {"D without a newline acts as d", {"D"}, "a\n", {}, {}, false, ""},
      {"D keeps the rest and reruns without reading",
       {"1{N;N;}", "=", "P", "D"},
       "a\nb\nc\nd\n",
       {},
       {},
       false,
       "3\na\n3\nb\n3\nc\n4\nd\n"},
      {"n prints and reads the next line", {"n", "s/^/X/"}, L3, {}, {}, false, "1\nX2\n3\n"},
      {"n with -n prints nothing itself", {"n", "p"}, "1\n2\n3\n4\n", {}, {}, true, "2\n4\n"},
      {"P prints up to the first newline", {"N", "P", "d"}, "1\n2\n", {}, {}, false, "1\n"},
      {"G on the first line adds an empty hold space", {"G"}, "a\n", {}, {}, false, "a\n\n"},
      {"x on the first line prints an empty line", {"x"}, "a\nb\n", {}, {}, false, "\na\n"},
      {"1!G;h;$!d reverses the lines", {"1!G;h;$!d"}, "a\nb\nc\n", {}, {}, false, "c\nb\na\n"},
      {"H collects, x brings it back", {"H;$!d;x"}, "a\nb\nc\n", {}, {}, false, "\na\nb\nc\n"},
      {"g copies the hold space", {"1h;2g"}, "a\nb\n", {}, {}, false, "a\na\n"},
      {"l writes even with -n", {"l"}, "a\tb\\\n", {}, {}, true, "a\\tb\\\\$\n"},
      {"y maps the pattern space", {"y/abc/ABC/"}, "aabbcd\n", {}, {}, false, "AABBCd\n"},
      {"y in SJIS swaps a letter and a two-byte character",
       {"y/a\x82\xa0/\x82\xa0"
        "a/"},
       "a\x82\xa0"
       "b\xb1\n",
       {},
       {},
       false,
       "\x82\xa0"
       "ab\xb1\n",
       "",
       0,
       {},
       SJIS},
      // Each y keeps its own byte map: the second maps the first one's output, line after line.
      {"two y commands in SJIS each use their own table",
       {"y/abc/xyz/", "y/xyz/123/"},
       "abcxyz\ncab\x82\xa0\n",
       {},
       {},
       false,
       "123123\n312\x82\xa0\n",
       "",
       0,
       {},
       SJIS},
      {"l in SJIS",
       {"l"},
       "\x82\xa0\xb1\x82\n",
       {},
       {},
       true,
       "\x82\xa0\xb1\\202$\n",
       "",
       0,
       {},
       SJIS},
      // Blocks and branches.
      {"a block resumes after itself",
       {"/x/{s/x/X/;p;}", "s/$/!/"},
       "x\ny\n",
       {},
       {},
       false,
       "X\nX!\ny!\n"},
      {"nested blocks",
       {"1,2{/b/{s/b/B/;}", "s/$/./", "}"},
       "a\nb\nc\n",
       {},
       {},
       false,
       "a.\nB.\nc\n"},
      {"b with no label ends the script with the print", {"b", "p"}, "a\n", {}, {}, false, "a\n"},
      {"b into a label inside a block",
       {"b in", "1{", ":in", "s/^/>/", "}"},
       "a\nb\n",
       {},
       {},
       false,
       ">a\n>b\n"},
      {"b out of a block",
       {"/x/{s/x/X/;b end", "}", "s/$/!/", ":end"},
       "x\ny\n",
       {},
       {},
       false,
       "X\ny!\n"},
      {"a loop with b", {":top", "s/aa/a/", "/aa/b top"}, "aaaaa\n", {}, {}, false, "a\n"},
      {"t branches and clears the flag",
       {"s/a/A/", "t one", ":one", "t two", "s/$/+/", ":two"},
       "a\nb\n",
       {},
       {},
       false,
       "A+\nb+\n"},
      {"t is reset when a line is read",
       {"1s/a/A/", "2t skip", "s/$/!/", ":skip"},
       "a\nb\n",
       {},
       {},
       false,
       "A!\nb!\n"},
      {"a } written as !} ends the cycle",
       {"1{", "p", "!}", "p"},
       "a\nb\n",
       {},
       {},
       false,
       "a\na\nb\nb\n"},
  });
}

TEST(ExecutionCycle, WritesFiles) {
  check_cases({
      {"w keeps the missing final newline",
       {"w DIR/out"},
       "a\nb",
       {},
       {},
       false,
       "a\nb",
       "",
       0,
       {{"out", "a\nb"}}},
      {"w command and w flag share one file",
       {"s/a/A/w DIR/o", "w DIR/o"},
       "a\nb\n",
       {},
       {},
       true,
       "",
       "",
       0,
       {{"o", "A\nA\nb\n"}}},
      {"a w file nothing was written to is empty",
       {"/z/w DIR/o"},
       "a\n",
       {},
       {},
       false,
       "a\n",
       "",
       0,
       {{"o", ""}}},
  });
}

// Fault injection: with the Nth checked write (or allocation) failing, every run either completes
// with the whole output or ends with the fatal message and status 4; never a wrong success.
struct FaultCase {
  const char* name;
  bool writes;  // fail a write, else an allocation
  const char* message_start;
  const char* message_start_2;  // an alternative message of the same class
};

TEST(ExecutionCycle, InjectedFailuresEndTheRunOrChangeNothing) {
  const FaultCase cases[] = {
      {"writes", true, "varn: couldn't write ", "varn: Couldn't flush "},
      {"allocations", false, "varn: Couldn't allocate memory\n",
       "varn: Couldn't re-allocate memory\n"},
  };
  const std::string input = "one a\ntwo aa\n" + std::string(9000, 'a') + "\nlast";
  // Worked out cycle by cycle: p, then i, =, then x and G join the previous line and this one.
  const std::string b9000(9000, 'b');
  const std::string expected_out =
      "one b\n[\n1\n\none b\n"           // line 1
      "two bb\n[\n2\none b\ntwo bb\n" +  // line 2
      b9000 +
      "\n[\n3\ntwo bb\n" + b9000 + "\n" +  // line 3
      "lbst\n[\n4\n" + b9000 + "\nlbst";   // p owes the newline, which i supplies; none at the end
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool completed = false;
    unsigned runs_failed = 0;
    for (unsigned long n = 1; n < 400 && !completed; ++n) {
      SCOPED_TRACE(n);
      varn_test::EditRun run;
      run.scripts = {"s/a/b/g", "p", "i\\\n[", "=", "x", "G", "w DIR/o"};
      run.stdin_text = input;
      if (c.writes) {
        run.fail_write = n;
      } else {
        run.fail_alloc = n;
      }
      varn_test::EditResult r = varn_test::run_edit(run);
      if (r.child.status == 0) {
        // A fault that was absorbed (a search plan not made) leaves the output right; the loop
        // ends once the run no longer reaches the Nth operation.
        completed = r.faults_counted < n;
        EXPECT_TRUE(r.child.out == expected_out);  // 27 kB: not printed on failure
        EXPECT_EQ(r.child.err, "");
      } else {
        runs_failed += 1;
        EXPECT_EQ(r.child.status, 4);
        // The matcher's working storage is an allocation too: "Memory exhausted" (REG_ESPACE).
        bool known = r.child.err.rfind(c.message_start, 0) == 0 ||
                     r.child.err.rfind(c.message_start_2, 0) == 0 ||
                     (!c.writes && r.child.err == "varn: Memory exhausted\n");
        EXPECT_TRUE(known) << r.child.err;
      }
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(runs_failed, 3u);  // the faults were really injected
  }
}

// Once the buffers have grown on the first lines, later lines of the same shapes allocate nothing:
// the run that needs n - 1 checked allocations for two lines also completes, with the nth
// allocation armed to fail, over two hundred more.
TEST(ExecutionCycle, AllocatesNothingPerLineOnceWarmed) {
  const std::vector<std::string> scripts = {"s/a/bb/g;h;G;y/b/c/;l;x;H;=", "a\\", "A", "r DIR/r"};
  const std::string lines = "aaa xyz\nab\n";
  std::string many;
  for (int i = 0; i < 200; ++i) many += lines;
  unsigned long needed = 0;
  for (unsigned long n = 1; n < 200 && needed == 0; ++n) {
    varn_test::EditRun run;
    run.scripts = scripts;
    run.stdin_text = lines;
    run.files = {{"r", "R\n"}};
    run.fail_alloc = n;
    if (varn_test::run_edit(run).child.status == 0) needed = n;
  }
  ASSERT_GT(needed, 3u);  // the buffers were really allocated through the checked allocator
  varn_test::EditRun run;
  run.scripts = scripts;
  run.stdin_text = lines + many;
  run.files = {{"r", "R\n"}};
  run.fail_alloc = needed;
  varn_test::EditResult r = varn_test::run_edit(run);
  EXPECT_EQ(r.child.status, 0);
  EXPECT_EQ(r.child.err, "");
}

// Two runs of one compiled program over one file, in one process: whatever a run keeps lives in
// its own editor, so the second starts as the first did.
TEST(ScriptRun, SecondRunOfOneProgramStartsAfresh) {
  struct Case {
    const char* name;
    const char* input;
    const char* script;
    bool quiet;  // -n
    std::string out;
  };
  const std::string once = "Za\nRb\nRcS\nRd\neS\nC\ngS\n";
  const Case cases[] = {
      // The range state and first~step lines are not kept in the program.
      {"ranges and steps", "a\nb\nc\nd\ne\nf\ng\n", "/b/,/d/s/^/R/;3~2s/$/S/;0,/a/s/^/Z/;/f/c\\\nC",
       false, once + once},
      // The newline a last line without one leaves owing ends with its run: the second run's
      // first line follows the first run's last at once.
      {"owed newline", "a\nb", "p", true, "a\nba\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    varn_test::ScratchDir dir;
    const std::string path = dir.write("in", c.input);
    varn_test::ChildResult r = varn_test::run_in_child([&] {
      CommandBlock* program = varn_test::compiled(c.script);
      const char* names[] = {path.c_str(), nullptr};
      autoprint_off = c.quiet;
      process_input(*program, names);
      process_input(*program, names);
      std::fflush(stdout);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace
}  // namespace varn
