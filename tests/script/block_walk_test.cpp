// Tests of walk_commands (script/block_walk.h) over programs compiled by the real compiler: the
// order of visits and leaves, the depth given, an early stop, and nesting deeper than the frames
// held inline.
#include "script/block_walk.h"

#include <gtest/gtest.h>

#include <string>

#include "script_test_support.h"

namespace varn_test {
namespace {

// The walk as text: each visit as its letter and depth, each leave as '<'.
std::string trace(const varn::CommandBlock& top, char stop_at = 0, bool* finished = nullptr) {
  std::string text;
  const bool done = varn::walk_commands(
      top,
      [&](const varn::ScriptCommand& c, const varn::CommandBlock&, std::size_t depth) {
        text += c.letter + std::to_string(depth) + " ";
        return c.letter != stop_at;
      },
      [&](const varn::CommandBlock&) { text += "< "; });
  if (finished != nullptr) *finished = done;
  return text;
}

TEST(BlockWalk, VisitsInScriptOrderAndLeavesInnermostFirst) {
  struct Case {
    const char* script;
    const char* walk;
  };
  const Case cases[] = {
      {"", "< "},
      {"p;=", "p0 =0 < "},
      // A block's commands come right after its `{`, its `}` last; the top is left last.
      {"p;/a/{x;{h;};g};=", "p0 {0 x1 {1 h2 }2 < g1 }1 < =0 < "},
      {"{};{p}", "{0 }1 < {0 p1 }1 < < "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TestCompiler compiler;
    EXPECT_EQ(trace(*compile_chunks(compiler, {std::string("e:") + c.script})), c.walk);
  }
}

// A visit that returns false ends the walk at once; the blocks still open are not left.
TEST(BlockWalk, StopsWhereAVisitSaysSo) {
  TestCompiler compiler;
  const varn::CommandBlock* top = compile_chunks(compiler, {"e:{p;{h}};g;x"});
  bool finished = true;
  EXPECT_EQ(trace(*top, 'h', &finished), "{0 p1 {1 h2 ");
  EXPECT_FALSE(finished);
  EXPECT_EQ(trace(*top, 'x', &finished), "{0 p1 {1 h2 }2 < }1 < g0 x0 ");
  EXPECT_FALSE(finished);
  trace(*top, 0, &finished);
  EXPECT_TRUE(finished);
}

// 1,000 levels move the frames to the heap and double them six times.
TEST(BlockWalk, WalksNestingDeeperThanItsInlineFrames) {
  const std::size_t levels = 1000;
  TestCompiler compiler;
  const varn::CommandBlock* top =
      compile_chunks(compiler, {"e:" + std::string(levels, '{') + "p" + std::string(levels, '}')});
  std::size_t visits = 0;
  std::size_t leaves = 0;
  std::size_t p_depth = 0;
  std::size_t last_close_depth = 0;
  varn::walk_commands(
      *top,
      [&](const varn::ScriptCommand& c, const varn::CommandBlock&, std::size_t depth) {
        visits += 1;
        if (c.letter == 'p') p_depth = depth;
        if (c.letter == '}') last_close_depth = depth;
        return true;
      },
      [&](const varn::CommandBlock&) { leaves += 1; });
  EXPECT_EQ(visits, 2 * levels + 1);  // every `{` and `}`, and the p
  EXPECT_EQ(leaves, levels + 1);      // every block and the top
  EXPECT_EQ(p_depth, levels);
  EXPECT_EQ(last_close_depth, 1u);  // the outermost block's `}` comes last
}

}  // namespace
}  // namespace varn_test
