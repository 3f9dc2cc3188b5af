// Generated patterns: whatever the syntax, character set and flags, the compiler either returns
// a pattern error or a program that passes the structural checker (run under the sanitizers
// this also catches reads and writes outside the pattern and the program).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "regex/program_check.h"
#include "tests/regex/compile_support.h"

namespace varn {
namespace {

using varn_compile_test::compile_for_test;
using varn_compile_test::Compiled;
using varn_compile_test::CompileMode;

// Pieces chosen to hit every branch of the compiler: operators in both forms, intervals, groups,
// bracket syntax, anchors, escapes, and lead and trailing bytes of the multi-byte sets.
const char* const pieces[] = {
    "a",         "b",    ".",   "*",    "+",    "?",    "\\",   "(",    ")",    "|",   "{",
    "}",         ",",    "1",   "2",    "0",    "[",    "]",    "^",    "$",    "-",   ":",
    "[:alpha:]", "[:up", "\n",  "\\(",  "\\)",  "\\{",  "\\}",  "\\|",  "\\+",  "\\?", "\\1",
    "\\w",       "\\<",  "\\`", "\x82", "\xA0", "\xC3", "\xA9", "\x8F", "\x5C",
};

TEST(CompileRandom, EveryResultIsAnErrorOrASoundProgram) {
  std::mt19937 random(20261222);
  const SyntaxBits syntaxes[] = {
      SYNTAX_BASIC, SYNTAX_EXTENDED,
      SYNTAX_BASIC | SYN_BACKSLASH_IN_BRACKETS | SYN_NEWLINE_ALTERNATES,
      (SYNTAX_EXTENDED & ~SYN_REPEAT_ANYWHERE) | SYN_REPEAT_NEEDS_OPERAND};
  const CtypeKind ctypes[] = {ASCII, EUC, SJIS, UTF8};
  for (int i = 0; i < 40000; ++i) {
    std::string pattern;
    const int count = 1 + static_cast<int>(random() % 10);
    for (int k = 0; k < count; ++k) pattern += pieces[random() % std::size(pieces)];
    const SyntaxBits syntax = syntaxes[random() % std::size(syntaxes)];
    const CompileMode mode{ctypes[random() % std::size(ctypes)], random() % 2 == 0,
                           random() % 3 == 0};
    const Compiled got = compile_for_test(pattern, syntax, mode);
    // Short patterns never exhaust memory or the program size.
    const bool known_error = got.code >= REG_ECTYPE && got.code <= REG_ECLOSEPAREN &&
                             got.code != REG_ESPACE && got.code != REG_ETOOBIG;
    if (got.code != REG_SUCCESS) {
      ASSERT_TRUE(known_error) << "pattern \"" << pattern << "\" code " << got.code;
      continue;
    }
    const ProgramProblem check = check_program(
        reinterpret_cast<const unsigned char*>(got.program.data()), got.program.size());
    ASSERT_TRUE(check.ok) << "pattern \"" << pattern << "\": " << check.reason << " at "
                          << check.address;
  }
}

}  // namespace
}  // namespace varn
