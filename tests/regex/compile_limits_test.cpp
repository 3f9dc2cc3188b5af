// The compiler's limits: literal strings split at 255 bytes on character boundaries, groups above
// 255, the 65500-byte program, 16-bit jump offsets and 8-bit inner counts that would not fit
// (reported as too big, never written truncated), and an exhausted heap.
#include <gtest/gtest.h>

#include <string>

#include "regex/program_check.h"
#include "regex/program_format.h"
#include "tests/regex/compile_support.h"
#include "support/fault_injection.h"

namespace varn {
namespace {

using varn_compile_test::compile_for_test;
using varn_compile_test::Compiled;
using varn_compile_test::CompileMode;

constexpr CompileMode SJIS_SET{SJIS, false, false};

std::string repeat(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

bool program_is_sound(const Compiled& c) {
  return check_program(reinterpret_cast<const unsigned char*>(c.program.data()), c.program.size())
      .ok;
}

// Counts instructions of opcode `op` in a program.
std::size_t count_ops(const std::string& program, RegexOpcode op) {
  const auto* p = reinterpret_cast<const unsigned char*>(program.data());
  std::size_t n = 0;
  for (std::size_t at = 0; at < program.size();) {
    const std::size_t len = instruction_length(p, program.size(), at);
    if (len == 0) return SIZE_MAX;
    if (p[at] == op) ++n;
    at += len;
  }
  return n;
}

TEST(CompileLimits, LiteralRunsSplitOnCharacterBoundaries) {
  struct Case {
    const char* name;
    std::string pattern;
    CompileMode mode;
    std::string first_counts;  // the counts of the OP_EXACT_N instructions in order
  };
  const Case cases[] = {
      {"255 bytes fit one string", std::string(255, 'a'), {}, "\xFF"},
      {"256 bytes make two", std::string(256, 'a'), {}, std::string("\xFF\x01")},
      // 254 + 2 would make 256, so the two-byte character opens a new string.
      {"254 then a two-byte character", std::string(254, 'a') + "\x82\xA0", SJIS_SET,
       std::string("\xFE\x02")},
      {"253 then a two-byte character", std::string(253, 'a') + "\x82\xA0", SJIS_SET,
       std::string("\xFF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Compiled got = compile_for_test(c.pattern, SYNTAX_BASIC, c.mode);
    ASSERT_EQ(got.code, REG_SUCCESS);
    std::string counts;
    for (std::size_t at = 0; at < got.program.size();
         at += 2 + static_cast<unsigned char>(got.program[at + 1])) {
      ASSERT_EQ(got.program[at], OP_EXACT_N);
      counts += got.program[at + 1];
    }
    EXPECT_EQ(counts, c.first_counts);
  }
}

TEST(CompileLimits, GroupsAbove255GetNoInstructions) {
  // 255 groups of 9 bytes (start, 'a', end) and 45 bare literals of 3 bytes.
  const Compiled got = compile_for_test(repeat("\\(a\\)", 300), SYNTAX_BASIC);
  ASSERT_EQ(got.code, REG_SUCCESS);
  EXPECT_EQ(got.re_nsub, 300u);
  EXPECT_EQ(count_ops(got.program, OP_GROUP_START), 255u);
  EXPECT_EQ(count_ops(got.program, OP_GROUP_END), 255u);
  EXPECT_EQ(got.program.size(), 255u * 9 + 45 * 3);
  EXPECT_TRUE(program_is_sound(got));
}

TEST(CompileLimits, InnerCountThatDoesNotFitIsTooBig) {
  // Group 1 of 256 nested groups holds 255 inner groups, which fits the 8-bit field; one more
  // nesting level would need 256.
  const Compiled fits =
      compile_for_test(repeat("(", 256) + "a" + repeat(")", 256), SYNTAX_EXTENDED);
  ASSERT_EQ(fits.code, REG_SUCCESS);
  EXPECT_EQ(static_cast<unsigned char>(fits.program[2]), 255);
  EXPECT_EQ(fits.re_nsub, 256u);
  const Compiled too_deep =
      compile_for_test(repeat("(", 257) + "a" + repeat(")", 257), SYNTAX_EXTENDED);
  EXPECT_EQ(too_deep.code, REG_ETOOBIG);
  // 3000 groups open at once are refused only for the unclosed groups, not for stack size.
  EXPECT_EQ(compile_for_test(repeat("(", 3000), SYNTAX_EXTENDED).code, REG_EPAREN);
}

TEST(CompileLimits, ProgramsAndOffsetsThatDoNotFitAreTooBig) {
  struct Case {
    const char* name;
    std::string pattern;
    int code;
  };
  // 40000 literal bytes take 157 strings: 40314 bytes, so a jump over them needs more than 32767.
  const std::string long_run(40000, 'a');
  const Case cases[] = {
      {"long literal compiles", long_run, REG_SUCCESS},
      {"long group compiles", "(" + long_run + ")", REG_SUCCESS},
      {"star over a long group", "(" + long_run + ")*", REG_ETOOBIG},
      {"question over a long group", "(" + long_run + ")?", REG_ETOOBIG},
      {"interval over a long group", "(" + long_run + "){2}", REG_ETOOBIG},
      {"alternative after a long one", long_run + "|b", REG_ETOOBIG},
      {"program beyond 65500 bytes", std::string(70000, 'a'), REG_ETOOBIG},
      // Each "a*" takes 9 bytes: 63000 fit, 65700 do not.
      {"short jumps near the limit", repeat("a*", 7000), REG_SUCCESS},
      {"short jumps past the limit", repeat("a*", 7300), REG_ETOOBIG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Compiled got = compile_for_test(c.pattern, SYNTAX_EXTENDED);
    EXPECT_EQ(got.code, c.code);
    if (got.code == REG_SUCCESS) {
      EXPECT_LE(got.program.size(), MAX_PROGRAM_SIZE);
      EXPECT_TRUE(program_is_sound(got));
    }
  }
}

#ifdef VARN_TEST_HOOKS
TEST(CompileLimits, ExhaustedHeapIsMemoryExhausted) {
  // Fail the 1st, 2nd, ... allocation of the compiler until it completes: every run either
  // returns REG_ESPACE or the full, sound program.
  const std::string pattern = "(" + std::string(300, 'a') + "|b)*" + repeat("(c)", 40);
  const Compiled reference = compile_for_test(pattern, SYNTAX_EXTENDED);
  ASSERT_EQ(reference.code, REG_SUCCESS);
  bool completed = false;
  for (unsigned long n = 1; n < 64 && !completed; ++n) {
    SCOPED_TRACE(n);
    fault_arm(FAULT_REGEX_COMPILE, n);
    const Compiled got = compile_for_test(pattern, SYNTAX_EXTENDED);
    fault_arm(FAULT_REGEX_COMPILE, 0);
    if (got.code == REG_SUCCESS) {
      EXPECT_EQ(got.program, reference.program);
      completed = true;
    } else {
      EXPECT_EQ(got.code, REG_ESPACE);
    }
  }
  EXPECT_TRUE(completed);
}
#endif

}  // namespace
}  // namespace varn
