// Tests of support/fatal_error.cpp: the message form, the exit status, the program name and the
// termination hook. Each fatal path runs in a child process.
#include "support/fatal_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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
      {"details in order", [] { fatal_error(FK_RENAME_FAILED, "a.tmp", "a", "Busy"); }, "",
       "varn: couldn't rename a.tmp to a: Busy\n", 4},
      {"a number written out as a detail",
       [] { fatal_error(FK_WRITE_FAILED, decimal_text(-12).text, "s", "out", "Full"); }, "",
       "varn: couldn't write -12 items to out: Full\n", 4},
      {"hexadecimal detail", [] { fatal_error(FK_BAD_PUSHBACK, hex_text(0xfe).text); }, "",
       "varn: Called savchar() with unexpected pushback (fe)\n", 4},
      // A detail is copied as it is: its percent signs are never read as conversions.
      {"percent in a detail", [] { fatal_error(FK_OPEN_FAILED, "50%s%d.txt"); }, "",
       "varn: Couldn't open file 50%s%d.txt\n", 4},
      {"a missing detail writes nothing", [] { fatal_error(FK_READ_FAILED, "in"); }, "",
       "varn: read error on in: \n", 4},
      // Longer than the message buffer: written whole all the same.
      {"a detail longer than the buffer",
       [] { fatal_error(FK_OPEN_FAILED, std::string(3000, 'n').c_str()); }, "",
       "varn: Couldn't open file " + std::string(3000, 'n') + "\n", 4},
      {"program name as set by the entry point",
       [] {
         program_name = "ved";
         fatal_error(FK_NO_MEMORY);
       },
       "", "ved: Couldn't allocate memory\n", 4},
      // The ordinary exit path flushes what standard output still holds.
      {"buffered output is flushed",
       [] {
         std::fputs("partial line", stdout);
         fatal_error(FK_MEMORY_EXHAUSTED);
       },
       "partial line", "varn: Memory exhausted\n", 4},
      {"end_run with another status", [] { end_run(2); }, "", "", 2},
      {"hook decides how the run ends",
       [] {
         set_termination_hook(hook_exits_nine);
         fatal_error(FK_BAD_ADDRESS);
       },
       "", "varn: INTERNAL ERROR: bad address type\nhook saw 4\n", 9},
      {"a hook that returns still ends the run",
       [] {
         set_termination_hook(hook_returns);
         end_run(4);
       },
       "", "", 4},
      // A warning has the same form and lets the run go on to its own status.
      {"warning returns to its caller",
       [] {
         warning(WK_CANT_READ, "50%s.txt", "No such file");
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

// Every text has a row. The fatal and warning texts take their details only through "%s" (at most
// as many as the functions pass) and hold no other conversion, so no text can be read as a format
// of its own.
TEST(DiagnosticTexts, EveryKindHasATextWithOnlySafeMarks) {
  auto check = [](const char* text, int most_details) {
    ASSERT_NE(text, nullptr);
    SCOPED_TRACE(text);
    int details = 0;
    for (const char* at = std::strchr(text, '%'); at != nullptr; at = std::strchr(at + 1, '%')) {
      EXPECT_EQ(at[1], 's');
      ++details;
    }
    EXPECT_LE(details, most_details);
  };
  for (int kind = 0; kind < FATAL_KIND_COUNT; ++kind) check(fatal_text(kind), 4);
  for (int kind = 0; kind < WARNING_KIND_COUNT; ++kind) check(warning_text(kind), 2);
  EXPECT_EQ(fatal_text(FATAL_KIND_COUNT), nullptr);
  // The usage errors are whole formats: the program name first, a newline last, and no other
  // conversion than %s and %c.
  for (int kind = 0; kind < USAGE_ERROR_COUNT; ++kind) {
    const char* text = usage_error_text(kind);
    ASSERT_NE(text, nullptr);
    SCOPED_TRACE(text);
    const std::string whole = text;
    EXPECT_EQ(whole.rfind("%s: ", 0), 0u);
    EXPECT_EQ(whole.back(), '\n');
    for (std::size_t at = whole.find('%'); at != std::string::npos; at = whole.find('%', at + 1)) {
      EXPECT_TRUE(whole[at + 1] == 's' || whole[at + 1] == 'c');
    }
  }
  EXPECT_EQ(usage_error_text(USAGE_ERROR_COUNT), nullptr);
  EXPECT_EQ(warning_text(-1), nullptr);
}

}  // namespace
}  // namespace varn
