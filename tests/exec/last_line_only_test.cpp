// Tests of program_acts_on_last_line_only (exec/last_line_only.h) and line_number_window
// (exec/line_number_window.h) over scripts compiled by the real compiler, in-process.
#include "exec/last_line_only.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "compiled_script.h"
#include "exec/line_number_window.h"
#include "script/program_model.h"

namespace varn {
namespace {

using varn_test::compiled;

TEST(LastLineOnly, TellsScriptsThatActOnTheLastLineAlone) {
  struct Case {
    const char* script;
    bool quiet;  // -n
    bool last_only;
  };
  const Case cases[] = {
      // Every command under `$`; the lines before print nothing (-n, or a `$!d`).
      {"$p", true, true},
      {"$!d", false, true},
      {"$!d", true, true},
      {"$!d;$s/a/b/g", false, true},
      {"${s/a/b/;/x/!p;$p;h;G;x;l;y/a/b/;N;n;D;P;a\\\nA\n}", true, true},
      {"${/a/bz\np\n:z\n}\n:y", true, true},
      {"$q5", true, true},
      {"$r /dev/null", true, true},
      {"$F", true, true},
      {"", true, true},
      // Without -n the lines before the last are printed.
      {"$p", false, false},
      {"$s/a/b/", false, false},
      {"", false, false},
      // A command that applies to other lines, or another negated command.
      {"$p;p", true, false},
      {"$p;/a/p", true, false},
      {"$!p", true, false},
      {"$!{d}", true, false},
      {"$!s/a/b/", true, false},
      {"1p;$p", true, false},
      {"$,/x/p", true, false},
      // Inside `$`: the line number, line-number addresses, ranges, files, commands.
      {"$=", true, false},
      {"${=}", true, false},
      {"${1p}", true, false},
      {"${0~2p}", true, false},
      {"${/a/,/b/p}", true, false},
      {"$w /dev/null", true, false},
      {"$W /dev/null", true, false},
      {"$s/a/b/w /dev/null", true, false},
      {"$s/a/echo/e", true, false},
      {"$e echo", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(program_acts_on_last_line_only(*compiled(c.script), c.quiet), c.last_only);
  }
}

TEST(LineNumberWindow, SpansTheFirstAddresses) {
  struct Case {
    const char* script;
    bool active;
    std::uint64_t first;
    std::uint64_t last;
  };
  const Case cases[] = {
      {"200000,400000p", true, 200000, 200000},
      {"5p;3,4d;:a;9,$s/a/b/;12,/x/{N;p}", true, 3, 12},
      {"7,+2p;7~3d", false, 0, 0},
      {"0,/x/p;5p", true, 0, 5},
      {"3q", true, 3, 3},
      {"3!p", false, 0, 0},
      {"$p", false, 0, 0},
      {"/a/p;3p", false, 0, 0},
      {"p", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const LineNumberWindow window = line_number_window(*compiled(c.script));
    EXPECT_EQ(window.active, c.active);
    if (c.active) {
      EXPECT_EQ(window.first, c.first);
      EXPECT_EQ(window.last, c.last);
    }
  }
}

}  // namespace
}  // namespace varn
