// Tests of prescan_command_line (driver/command_line_prescan.h): which words of a command line
// name inputs, and the options that hold for the whole script.
#include "driver/command_line_prescan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varn {
namespace {

struct OperandCase {
  const char* what;
  std::vector<std::string> args;  // after the program name
  const char* inputs;             // the operands found, joined by '|'
};

const OperandCase operand_cases[] = {
    // Without -e or -f the first operand is the script.
    {"script operand", {"p", "a", "b"}, "a|b"},
    {"script only", {"p"}, ""},
    {"nothing", {}, ""},
    // With a script option every operand is an input, wherever it stands.
    {"-e before operands", {"-e", "p", "a"}, "a"},
    {"operands between options", {"a", "-n", "-e", "p", "b"}, "a|b"},
    {"long form with =", {"--expression=w a", "a"}, "a"},
    {"-f and its file", {"-f", "script", "in"}, "in"},
    {"attached argument", {"-ep", "in"}, "in"},
    {"-- ends the options", {"-e", "p", "--", "-n"}, "-n"},
    {"option arguments are not inputs", {"-W", "ctype=EUC", "s/x/y/", "in"}, "in"},
    // A bad option is passed over silently here; the real scan reports it.
    {"bad option", {"-y", "p", "in"}, "in"},
};

std::string scan(const std::vector<std::string>& args) {
  std::vector<std::string> words{"varn"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  std::vector<char*> before = argv;
  const char* const* inputs =
      prescan_command_line(static_cast<int>(argv.size()), argv.data()).inputs;
  EXPECT_EQ(argv, before) << "argument vector changed";
  std::string joined;
  for (; *inputs != nullptr; ++inputs) joined += (joined.empty() ? "" : "|") + std::string(*inputs);
  return joined;
}

TEST(CommandLinePrescan, FindsTheOperandsThatNameInputs) {
  for (const OperandCase& c : operand_cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(scan(c.args), c.inputs);
  }
}

}  // namespace
}  // namespace varn
