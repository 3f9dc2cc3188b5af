// Tests of the group empty-match analysis (regex/group_analysis.h) on hand-built programs laid
// out as regex/program_format.h describes; offsets are worked out in each row's comment.
#include "regex/group_analysis.h"

#include <gtest/gtest.h>

#include <vector>

#include "regex/program_format.h"

namespace varn {
namespace {

struct GroupCase {
  const char* name;
  std::vector<unsigned char> program;  // starts with the OP_GROUP_START of the group asked about
  std::vector<std::uint8_t> states;    // empty_state of groups 1.. before the walk
  bool can;                            // expected answer
  std::size_t after;                   // position after the OP_GROUP_END (when can)
  std::vector<std::uint8_t> states_after;  // expected empty_state of groups 1.. afterwards
};

constexpr std::uint8_t U = EMPTY_UNKNOWN;

const GroupCase group_cases[] = {
    // Groups of instructions that consume nothing.
    {"empty group", {OP_GROUP_START, 1, 0, OP_GROUP_END, 1, 0}, {U}, true, 6, {U}},
    {"anchors and word tests",
     {OP_GROUP_START, 1, 0, OP_LINE_BEGIN, OP_LINE_END, OP_BUF_BEGIN, OP_BUF_END, OP_WORD_BEGIN,
      OP_WORD_END, OP_WORD_BOUND, OP_NOT_WORD_BOUND, OP_GROUP_END, 1, 0},
     {U},
     true,
     14,
     {U}},
    // Two levels of nesting, the innermost empty: 0 GS1 2, 3 GS2 1, 6 GS3 0, 9 GE3, 12 GE2, 15 GE1.
    {"nested empty groups",
     {OP_GROUP_START, 1, 2, OP_GROUP_START, 2, 1, OP_GROUP_START, 3, 0, OP_GROUP_END, 3, 0,
      OP_GROUP_END, 2, 1, OP_GROUP_END, 1, 2},
     {U, U, U},
     true,
     18,
     {U, EMPTY_CAN, EMPTY_CAN}},
    // A nested group that consumes decides the outer one and gets its own answer.
    {"nested consuming group",
     {OP_GROUP_START, 1, 1, OP_GROUP_START, 2, 0, OP_ANY_CHAR, OP_GROUP_END, 2, 0, OP_GROUP_END, 1,
      1},
     {U, U},
     false,
     0,
     {U, EMPTY_CANNOT}},
    // An interval {0} is a forward jump over its operand: 3 JUMP +3 -> 9, 6 EXACT 'a', 9 GE.
    {"interval with bounds 0 and 0",
     {OP_GROUP_START, 1, 0, OP_JUMP, 3, 0, OP_EXACT_N, 1, 'a', OP_GROUP_END, 1, 0},
     {U},
     true,
     12,
     {U}},

    // Groups that consume, or whose loops make the answer negative.
    // a|b: 3 OFJ +6 -> 12, 6 EXACT 'a', 9 JPA +3 -> 15, 12 EXACT 'b', 15 PDF, 16 GE.
    {"alternation of literals",
     {OP_GROUP_START, 1, 0, OP_ON_FAIL_JUMP, 6, 0, OP_EXACT_N, 1, 'a', OP_JUMP_PAST_ALT, 3, 0,
      OP_EXACT_N, 1, 'b', OP_PUSH_DUMMY_FAIL, OP_GROUP_END, 1, 0},
     {U},
     false,
     0,
     {U}},
    // Two empty alternatives: 3 OFJ +3 -> 9, 6 JPA +0 -> 9, 9 PDF, 10 GE. The walk meets the
    // OP_PUSH_DUMMY_FAIL after the last alternative.
    {"alternation of empty alternatives",
     {OP_GROUP_START, 1, 0, OP_ON_FAIL_JUMP, 3, 0, OP_JUMP_PAST_ALT, 0, 0, OP_PUSH_DUMMY_FAIL,
      OP_GROUP_END, 1, 0},
     {U},
     false,
     0,
     {U}},
    // a*: 3 OFJ +6 -> 12, 6 EXACT 'a', 9 MPJ -9 -> 3, 12 GE.
    {"star loop",
     {OP_GROUP_START, 1, 0, OP_ON_FAIL_JUMP, 6, 0, OP_EXACT_N, 1, 'a', OP_MAYBE_POP_JUMP, 0xF7,
      0xFF, OP_GROUP_END, 1, 0},
     {U},
     false,
     0,
     {U}},
    // a?: 3 OFJ +3 -> 9, 6 EXACT 'a', 9 GE.
    {"optional element",
     {OP_GROUP_START, 1, 0, OP_ON_FAIL_JUMP, 3, 0, OP_EXACT_N, 1, 'a', OP_GROUP_END, 1, 0},
     {U},
     false,
     0,
     {U}},
    // a\{1,3\} inside a group: the walk meets the OP_SET_NUMBER_AT first.
    {"interval",
     {OP_GROUP_START,
      1,
      0,
      OP_SET_NUMBER_AT,
      18,
      0,
      2,
      0,
      OP_SET_NUMBER_AT,
      5,
      0,
      1,
      0,
      OP_SUCCEED_N,
      10,
      0,
      1,
      0,
      OP_EXACT_N,
      1,
      'a',
      OP_JUMP_N,
      245,
      255,
      2,
      0,
      OP_GROUP_END,
      1,
      0},
     {U},
     false,
     0,
     {U}},
    {"no group end before the program end",
     {OP_GROUP_START, 1, 0, OP_LINE_BEGIN},
     {U},
     false,
     0,
     {U}},
};

TEST(GroupAnalysis, AnswersWhetherAGroupCanMatchEmpty) {
  for (const GroupCase& c : group_cases) {
    SCOPED_TRACE(c.name);
    std::vector<GroupState> states(c.states.size() + 1, GroupState{U, false, false, false});
    for (std::size_t i = 0; i < c.states.size(); ++i) states[i + 1].empty_state = c.states[i];
    std::size_t after = 0;
    const bool can =
        group_can_match_empty(c.program.data(), 0, c.program.size(), states.data(), &after);
    EXPECT_EQ(can, c.can);
    if (c.can) {
      EXPECT_EQ(after, c.after);
    }
    for (std::size_t i = 0; i < c.states_after.size(); ++i) {
      EXPECT_EQ(states[i + 1].empty_state, c.states_after[i]) << "group " << i + 1;
    }
  }
}

// Group 2 holds a back reference to group 1: 0 GS1, 3 GE1, 6 GS2, 9 BACKREF 1, 11 GE2.
TEST(GroupAnalysis, BackReferenceFollowsTheReferencedGroupsAnswer) {
  const std::vector<unsigned char> program = {
      OP_GROUP_START, 1, 0, OP_GROUP_END, 1, 0, OP_GROUP_START, 2, 0, OP_BACKREF, 1,
      OP_GROUP_END,   2, 0};
  struct BackrefCase {
    std::uint8_t group1;
    bool can;
  };
  const BackrefCase cases[] = {{EMPTY_CAN, true}, {EMPTY_CANNOT, false}, {U, true}};
  for (const BackrefCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.group1));
    std::vector<GroupState> states(3, GroupState{U, false, false, false});
    states[1].empty_state = c.group1;
    EXPECT_EQ(group_can_match_empty(program.data(), 6, program.size(), states.data(), nullptr),
              c.can);
  }
}

TEST(GroupAnalysis, SingleInstructionsAndTheirNextPosition) {
  struct InstructionCase {
    const char* name;
    std::vector<unsigned char> program;
    bool can;
    std::size_t next;
  };
  const InstructionCase cases[] = {
      {"no-op", {OP_NO_OP}, true, 1},
      {"forward jump", {OP_JUMP, 2, 0, OP_ANY_CHAR, OP_ANY_CHAR}, true, 5},
      {"backward jump", {OP_JUMP, 0xFD, 0xFF}, false, 0},
      {"succeed_n with count 0 goes to its target", {OP_SUCCEED_N, 3, 0, 0, 0, 1, 2, 3}, true, 6},
      {"succeed_n with a count", {OP_SUCCEED_N, 3, 0, 1, 0, 1, 2, 3}, false, 0},
      {"literal", {OP_EXACT_N, 1, 'a'}, false, 0},
      {"word character", {OP_WORD_CHAR}, false, 0},
      {"push dummy fail", {OP_PUSH_DUMMY_FAIL}, false, 0},
      {"set number", {OP_SET_NUMBER_AT, 0, 0, 0, 0}, false, 0},
  };
  for (const InstructionCase& c : cases) {
    SCOPED_TRACE(c.name);
    GroupState states[2] = {};
    std::size_t next = 0;
    EXPECT_EQ(instruction_can_match_empty(c.program.data(), 0, c.program.size(), states, &next),
              c.can);
    if (c.can) {
      EXPECT_EQ(next, c.next);
    }
  }
}

}  // namespace
}  // namespace varn
