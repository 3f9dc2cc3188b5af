// The matcher on hand-built programs (regex/matcher.h): instructions the compiler never emits
// from regcomp's syntax sets, results at the edges of match_at, and the set-membership test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/child_process.h"
#include "match_support.h"
#include "regex/matcher.h"
#include "regex/pattern_compiler.h"
#include "regex/program_format.h"

namespace varn {
namespace {

// A record around a hand-built program, with no groups and no case folding.
PatternBuffer hand_built(std::vector<unsigned char>* program) {
  PatternBuffer buf{};
  buf.program = program->data();
  buf.program_length = program->size();
  buf.syntax_bits = SYNTAX_BASIC;
  return buf;
}

std::ptrdiff_t match(std::vector<unsigned char> program, const std::string& subject,
                     std::size_t start) {
  const PatternBuffer buf = hand_built(&program);
  MatchWorkspace ws = empty_workspace();
  const std::ptrdiff_t r = match_at(buf, reinterpret_cast<const unsigned char*>(subject.data()),
                                    subject.size(), start, nullptr, &ws);
  workspace_release(&ws);
  return r;
}

TEST(MatchProgram, HandBuiltProgramsGiveTheirLengths) {
  struct ProgramCase {
    const char* name;
    std::vector<unsigned char> program;
    std::string subject;
    std::size_t start;
    std::ptrdiff_t result;
  };
  // 0 OFJ +4 -> 7 | 3 EXACT 'a' | 6 SUCCEED | 7 EXACT "ab": the first alternative succeeds at
  // once with 1 byte, although the second would take 2.
  const std::vector<unsigned char> succeed_first = {
      OP_ON_FAIL_JUMP, 4, 0, OP_EXACT_N, 1, 'a', OP_SUCCEED, OP_EXACT_N, 2, 'a', 'b'};
  const ProgramCase cases[] = {
      {"OP_SUCCEED ends the search for a longer match", succeed_first, "ab", 0, 1},
      // 0 OFJ +6 -> 9 | 3 EXACT 'a' | 6 JPA +4 -> 13 | 9 EXACT "ab": the longest wins.
      {"without it the longest alternative wins",
       {OP_ON_FAIL_JUMP, 6, 0, OP_EXACT_N, 1, 'a', OP_JUMP_PAST_ALT, 4, 0, OP_EXACT_N, 2, 'a', 'b'},
       "ab",
       0,
       2},
      {"no-ops consume nothing", {OP_NO_OP, OP_NO_OP, OP_EXACT_N, 1, 'a'}, "a", 0, 1},
      {"empty program matches empty", {}, "abc", 1, 0},
      {"start at the end", {OP_BUF_END}, "ab", 2, 0},
      {"start beyond the end", {}, "ab", 3, -1},
      {"start keeps its context", {OP_WORD_BEGIN}, "ab", 1, -1},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(match(c.program, c.subject, c.start), c.result);
  }
}

TEST(MatchProgram, UnknownOpcodeEndsTheRun) {
  const varn_test::ChildResult r = varn_test::run_in_child([] { match({30}, "a", 0); });
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("internal error: opcode 30"), std::string::npos) << r.err;
}

// Operands: bitmap length, bitmap, range count, ranges (start and end big-endian).
TEST(MatchProgram, CharsetContainsReadsBitmapAndRanges) {
  // Bitmap of 13 bytes with 'a'..'c' (byte 12 = 0x0E); one range 0x8140..0x82FF.
  std::vector<unsigned char> set = {13, 0,    0, 0, 0, 0, 0,    0,    0, 0, 0,    0,
                                    0,  0x0E, 1, 0, 0, 0, 0x81, 0x40, 0, 0, 0x82, 0xFF};
  struct ContainsCase {
    const char* name;
    CtypeKind ctype;
    CharCode code;
    bool member;  // for OP_CHARSET; OP_CHARSET_NOT gives the opposite
  };
  const ContainsCase cases[] = {
      {"bitmap member", SJIS, 'b', true},
      {"bitmap non-member", SJIS, 'd', false},
      {"beyond the stored bitmap", SJIS, 'z', false},
      {"range member", SJIS, 0x8141, true},
      {"range ends are inclusive", SJIS, 0x82FF, true},
      {"below the range", SJIS, 0x813F, false},
      {"low byte newline is never a member", SJIS, 0x820A, false},
      {"low byte NUL is never a member", SJIS, 0x8200, false},
      {"UTF8 keeps a low byte 0A", UTF8, 0x820A, true},
      {"UTF8 bitmap below 128", UTF8, 'b', true},
      {"UTF8 looks up 128 and more in the ranges", UTF8, 0xE9, false},
  };
  for (const ContainsCase& c : cases) {
    SCOPED_TRACE(c.name);
    varn_test::CtypeGuard guard(c.ctype);
    EXPECT_EQ(charset_contains(c.code, OP_CHARSET, set.data()), c.member);
    EXPECT_EQ(charset_contains(c.code, OP_CHARSET_NOT, set.data()), !c.member);
  }
}

}  // namespace
}  // namespace varn
