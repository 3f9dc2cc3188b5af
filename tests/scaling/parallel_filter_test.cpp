// varn as a filter under GNU parallel: input cut into blocks at line ends, each block edited by its
// own varn, the outputs joined in input order. For a line-local script the result must equal one
// run over the whole input. Skipped when parallel is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `command` through the shell; true when it exited with status 0.
bool run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

TEST(ParallelFilter, BlocksEditedApartEqualOneRun) {
  if (!run("command -v parallel >/dev/null 2>&1")) GTEST_SKIP() << "GNU parallel is not installed";
  char dir_template[] = "/tmp/varn-parallel-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  const std::string input = dir + "/in.txt";
  {
    // About 2 MB of log-like lines with digits, a few levels, letters of `y` and Shift_JIS text
    // whose second bytes are '\' and '|'; the last line has no newline.
    std::ofstream out(input, std::ios::binary);
    const char* const levels[] = {"INFO", "WARN", "ERROR"};
    for (int i = 0; i < 40000; ++i) {
      out << "2026-12-" << (i % 28 + 1) << " " << levels[i % 7 % 3] << " id=" << i * 37
          << " abc cab \x95\x5C\x83\x7C x" << i % 11 << "\n";
    }
    out << "last line 42";
  }
  const char* const scripts[] = {"s/[0-9][0-9]*/N/g", "/WARN/d", "-n /ERROR.*7/p", "y/abc/xyz/",
                                 "s/\x95\x5C/X/g"};
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    // The script is one shell word after -n, if any; none holds a quote.
    std::string args = script;
    // The Shift_JIS set whatever the locale says, so that 95 5C is one character.
    std::string quoted =
        std::string("--ctype=sjis ") +
        (args.rfind("-n ", 0) == 0 ? "-n '" + args.substr(3) + "'" : "'" + args + "'");
    const std::string single = dir + "/single.out";
    const std::string blocks = dir + "/blocks.out";
    ASSERT_TRUE(run(std::string(VARN_BINARY) + " " + quoted + " < " + input + " > " + single));
    const std::string expected = read_file(single);
    EXPECT_GT(expected.size(), 100000u);
    // 64 KiB blocks: about thirty of them, run four at a time; -q passes the script to each varn
    // as one word, not through a second shell. "-S :" sends them the way remote hosts get them,
    // to this machine.
    for (const char* hosts : {"", "-S : "}) {
      SCOPED_TRACE(hosts);
      ASSERT_TRUE(run(std::string("parallel --will-cite --pipe --block 64k -k -j 4 -q ") + hosts +
                      VARN_BINARY + " " + quoted + " < " + input + " > " + blocks +
                      " 2>/dev/null"));
      EXPECT_TRUE(read_file(blocks) == expected);
    }
  }
  run("rm -rf " + dir);
}

}  // namespace
