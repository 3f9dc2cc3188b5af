// Tests of command_line_tail (platform/raw_command_line.cpp): where the program's own word of a
// Windows command line ends. Also built on POSIX, where the function is pure.
#include <gtest/gtest.h>

#include <string>

#include "platform/raw_command_line.h"

namespace varn {
namespace {

TEST(CommandLineTail, SkipsTheProgramWordOnly) {
  struct Case {
    const char* line;
    const char* tail;
  };
  const Case cases[] = {
      {"varn", ""},
      {"varn p file", " p file"},
      {"varn\tp", "\tp"},
      {"C:\\bin\\varn.exe  -n p", "  -n p"},
      // A quoted program word may hold blanks; it runs to the closing quote, then to a blank.
      {"\"C:\\Program Files\\varn.exe\" -n p", " -n p"},
      {"\"C:\\a b\\varn\"x y", " y"},
      {"\"unclosed quote p", ""},
      // Quotes after the first character are part of the word; the tail keeps its own quotes.
      {"va\"rn p\" q", " p\" q"},
      {"varn \"a b\" 'c d'", " \"a b\" 'c d'"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(std::string(command_line_tail(c.line)), c.tail);
  }
}

}  // namespace
}  // namespace varn
