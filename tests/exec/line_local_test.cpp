// Tests of program_is_line_local (exec/line_local.h) and copy_program (exec/program_copy.h) over
// scripts compiled by the real compiler, in-process.
#include "exec/line_local.h"

#include <gtest/gtest.h>

#include <string>

#include "compiled_script.h"
#include "exec/program_copy.h"
#include "regex/regex_types.h"
#include "script/program_model.h"

namespace varn {
namespace {

using varn_test::compiled;

TEST(LineLocal, TellsScriptsThatSeeOnlyTheirLine) {
  struct Case {
    const char* script;
    bool line_local;
  };
  const Case cases[] = {
      {"s/a/b/g", true},
      {"/x/!{s/a/b/2p;y/ab/ba/;l;z}", true},
      {"/x/d;/y/p;:a;s/aa/a/;ta;/q/!Tb;s/^/-/;:b", true},
      {"/x/a\\\nA\n/y/i\\\nI\n/z/c\\\nC", true},
      {"v;s/x/y/M", true},
      {"", true},
      // State beyond the line: hold space, other lines, line numbers, the end, files.
      {"h", false},
      {"G", false},
      {"x", false},
      {"N", false},
      {"n", false},
      {"$!N;P;D", false},
      {"=", false},
      {"3d", false},
      {"$d", false},
      {"1~2d", false},
      {"/a/,/b/d", false},
      {"0,/b/d", false},
      {"/a/,+2d", false},
      {"q", false},
      {"Q", false},
      {"F", false},
      {"r /dev/null", false},
      {"R /dev/null", false},
      {"w /dev/null", false},
      {"W /dev/null", false},
      {"s/a/b/w /dev/null", false},
      {"s/a/echo/e", false},
      {"e echo", false},
      // A nested block is judged with the rest.
      {"/a/{s/a/b/;/c/{h}}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(program_is_line_local(*compiled(c.script)), c.line_local);
  }
}

// A copy has its own expressions and blocks; branch targets and `}` lead into the copy.
TEST(ProgramCopy, OwnsItsExpressionsAndBlocks) {
  CommandBlock* program = compiled("/a/{s/\\(x\\)\\{2,3\\}/y/;tz;:z\n};s/q/r/");
  ASSERT_TRUE(prepare_shared_program(*program));
  CommandBlock* copy = copy_program(*program);
  ASSERT_EQ(copy->count, program->count);
  ScriptCommand& brace = copy->commands[0];
  EXPECT_NE(brace.from_addr.regex, program->commands[0].from_addr.regex);
  EXPECT_NE(brace.from_addr.regex->program, program->commands[0].from_addr.regex->program);
  CommandBlock* inner = brace.arg.block;
  EXPECT_NE(inner, program->commands[0].arg.block);
  EXPECT_EQ(inner->parent, copy);
  EXPECT_NE(inner->commands[0].arg.subst->regex,
            program->commands[0].arg.block->commands[0].arg.subst->regex);
  // t z leads to the label inside the copy's block.
  EXPECT_EQ(inner->commands[1].arg.target->block, inner);
  EXPECT_EQ(inner->commands[1].arg.target->index, 2u);
  release_program_copy(copy);
}

}  // namespace
}  // namespace varn
