// Error texts of the regular-expression engine and the codes the compiler returns for malformed
// patterns, in basic and extended syntax, with and without case folding and newline rules.
#include <gtest/gtest.h>

#include <string>

#include "regex/error_codes.h"
#include "regex/regex_types.h"
#include "tests/regex/compile_support.h"

namespace varn {
namespace {

struct TextCase {
  int code;
  const char* text;
};
// One row for each code from REG_SUCCESS to REG_ECLOSEPAREN. A new code needs its row here, and
// the out-of-range checks on 17 below would have to move up with it.
const TextCase text_cases[] = {
    {REG_SUCCESS, "Success"},
    {REG_NOMATCH, "No match"},
    {REG_BADPAT, "Invalid regular expression"},
    {REG_ECOLLATE, "Invalid collation character"},
    {REG_ECTYPE, "Invalid character class name"},
    {REG_EESCAPE, "Trailing backslash"},
    {REG_ESUBREG, "Invalid back reference"},
    {REG_EBRACK, "Unmatched [ or [^"},
    {REG_EPAREN, "Unmatched ( or \\("},
    {REG_EBRACE, "Unmatched \\{"},
    {REG_BADBR, "Invalid content of \\{\\}"},
    {REG_ERANGE, "Invalid range end"},
    {REG_ESPACE, "Memory exhausted"},
    {REG_BADRPT, "Invalid preceding regular expression"},
    {REG_EPREMATURE, "Premature end of regular expression"},
    {REG_ETOOBIG, "Regular expression too big"},
    {REG_ECLOSEPAREN, "Unmatched ) or \\)"},
};

TEST(RegexErrorText, EveryCodeHasItsText) {
  for (const TextCase& c : text_cases) {
    SCOPED_TRACE(c.code);
    // This must stop the test on null, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(regex_error_text(c.code), nullptr);
    EXPECT_EQ(std::string(regex_error_text(c.code)), c.text);
  }
}

// Null is the answer for the codes just below and just above the table, so a caller has to check
// the result before using it as a string.
TEST(RegexErrorText, CodesOutsideTheTableHaveNone) {
  EXPECT_EQ(regex_error_text(-1), nullptr);
  EXPECT_EQ(regex_error_text(17), nullptr);
}

using varn_compile_test::compile_for_test;
using varn_compile_test::CompileMode;

constexpr CompileMode PLAIN{};
// The members are the character set, case folding and the newline rules, in that order.
constexpr CompileMode ICASE{ASCII, true, false};
constexpr CompileMode NEWLINE{ASCII, false, true};
// This mode makes 0x82 the first byte of a two-byte character; under PLAIN the same byte is a
// character of its own.
constexpr CompileMode SJIS_SET{SJIS, false, false};

// The pattern is a C string, so no case here can contain a zero byte.
struct ErrorCase {
  const char* name;
  const char* pattern;
  SyntaxBits syntax;
  CompileMode mode;
  // REG_SUCCESS marks the counterparts that must compile, such as the highest valid bound or a bad
  // interval that extended syntax takes as text.
  int code;
};

// The code depends on where the pattern breaks off, not only on the construct. "a\{2" ends before
// any closing backslash and gives REG_EBRACE, "a\{2\" ends after it and gives REG_EPREMATURE, and
// "a\{1\x" goes on with the wrong character and gives REG_BADBR. In the same way "[a" is
// REG_EBRACK but "[a-", which still waits for a range end, is REG_EPREMATURE. Bounds stop at
// 32767, and the 20-digit one must be refused too, not wrap round to a small valid number.
const ErrorCase error_cases[] = {
    // Trailing backslash.
    {"lone backslash", "\\", SYNTAX_BASIC, PLAIN, REG_EESCAPE},
    {"backslash at the end", "a\\", SYNTAX_EXTENDED, PLAIN, REG_EESCAPE},
    {"backslash after an operator run", "a*\\", SYNTAX_BASIC, PLAIN, REG_EESCAPE},
    {"backslash in brackets at the end", "[\\", SYNTAX_BASIC | SYN_BACKSLASH_IN_BRACKETS, PLAIN,
     REG_EESCAPE},

    // Brackets and classes.
    {"bracket at the end", "[", SYNTAX_BASIC, PLAIN, REG_EBRACK},
    {"bracket not closed", "[a", SYNTAX_BASIC, PLAIN, REG_EBRACK},
    {"negated bracket not closed", "[^a", SYNTAX_EXTENDED, NEWLINE, REG_EBRACK},
    {"end after [:", "[[:", SYNTAX_BASIC, PLAIN, REG_EBRACK},
    {"end right after a class", "[[:alpha:]", SYNTAX_BASIC, PLAIN, REG_EBRACK},
    {"unfinished class name", "[[:alpha:", SYNTAX_EXTENDED, PLAIN, REG_EBRACK},
    {"unknown class", "[[:foo:]]", SYNTAX_BASIC, PLAIN, REG_ECTYPE},
    {"unknown class in extended", "[[:Alpha:]]", SYNTAX_EXTENDED, PLAIN, REG_ECTYPE},
    {"unknown class under icase", "[[:FOO:]]", SYNTAX_BASIC, ICASE, REG_ECTYPE},
    {"reversed range", "[z-a]", SYNTAX_BASIC, PLAIN, REG_ERANGE},
    {"reversed range in extended", "[z-a]", SYNTAX_EXTENDED, ICASE, REG_ERANGE},
    {"dash after a class", "[[:alpha:]-z]", SYNTAX_BASIC, PLAIN, REG_ERANGE},
    {"range end missing", "[a-", SYNTAX_BASIC, PLAIN, REG_EPREMATURE},

    // Intervals: basic syntax errors, extended takes bad intervals as text.
    {"lower bound missing", "a\\{,2\\}", SYNTAX_BASIC, PLAIN, REG_BADBR},
    {"interval not closed", "a\\{2", SYNTAX_BASIC, PLAIN, REG_EBRACE},
    {"interval at the end", "a\\{", SYNTAX_BASIC, PLAIN, REG_EBRACE},
    {"bounds not followed by backslash", "a\\{1,2", SYNTAX_BASIC, NEWLINE, REG_EBRACE},
    {"backslash at the end of interval", "a\\{2\\", SYNTAX_BASIC, PLAIN, REG_EPREMATURE},
    {"backslash not followed by brace", "a\\{1\\x", SYNTAX_BASIC, PLAIN, REG_BADBR},
    {"lower above upper", "a\\{3,2\\}", SYNTAX_BASIC, PLAIN, REG_BADBR},
    {"bound above 32767", "a\\{32768\\}", SYNTAX_BASIC, ICASE, REG_BADBR},
    {"huge bound does not wrap", "a\\{99999999999999999999\\}", SYNTAX_BASIC, PLAIN, REG_BADBR},
    {"bound 32767 is valid", "a\\{32767\\}", SYNTAX_BASIC, PLAIN, REG_SUCCESS},
    {"extended bad interval is text", "a{3,2}", SYNTAX_EXTENDED, PLAIN, REG_SUCCESS},
    {"extended unclosed interval is text", "a{1,", SYNTAX_EXTENDED, PLAIN, REG_SUCCESS},

    // Operands.
    {"star needs operand", "*a", SYNTAX_BASIC | SYN_REPEAT_NEEDS_OPERAND, PLAIN, REG_BADRPT},
    {"interval needs operand", "{1}a",
     (SYNTAX_EXTENDED & ~SYN_REPEAT_ANYWHERE) | SYN_REPEAT_NEEDS_OPERAND, PLAIN, REG_BADRPT},

    // Groups and back references.
    {"group not closed", "\\(a", SYNTAX_BASIC, PLAIN, REG_EPAREN},
    {"extended group not closed", "(a", SYNTAX_EXTENDED, ICASE, REG_EPAREN},
    {"inner group not closed", "((a)", SYNTAX_EXTENDED, PLAIN, REG_EPAREN},
    {"lone close", "a\\)", SYNTAX_BASIC, PLAIN, REG_ECLOSEPAREN},
    {"lone close after alternatives", "a\\|b\\)", SYNTAX_BASIC, NEWLINE, REG_ECLOSEPAREN},
    {"extended lone close is text", "a)", SYNTAX_EXTENDED, PLAIN, REG_SUCCESS},
    {"reference before any group", "\\2", SYNTAX_BASIC, PLAIN, REG_ESUBREG},
    {"reference to a group not opened", "\\(a\\)\\2", SYNTAX_BASIC, PLAIN, REG_ESUBREG},
    {"extended reference not opened", "(a)\\2", SYNTAX_EXTENDED, PLAIN, REG_ESUBREG},

    // Multi-byte characters cut off by the end of the pattern.
    {"sjis lone lead byte", "a\x82", SYNTAX_BASIC, SJIS_SET, REG_EPREMATURE},
    {"sjis lead byte in brackets", "[\x82", SYNTAX_BASIC, SJIS_SET, REG_EPREMATURE},
    {"sjis range end cut off", "[a-\x82", SYNTAX_EXTENDED, SJIS_SET, REG_EPREMATURE},
    {"lead byte is a character in ascii", "a\x82", SYNTAX_BASIC, PLAIN, REG_SUCCESS},
};

// Where a pattern could be faulted in two ways, the expected code is that of the error met first.
// "[[:foo:]]" is closed properly and so reports its class name, while "[[:alpha:" breaks off
// inside the name and reports the bracket.
TEST(CompilePattern, ReturnsTheCodeOfTheFirstError) {
  for (const ErrorCase& c : error_cases) {
    SCOPED_TRACE(c.name);
    // This is the compiler's own code, before regcomp changes it for its caller: "a\)" gives
    // REG_ECLOSEPAREN here but REG_EPAREN from regcomp.
    EXPECT_EQ(compile_for_test(c.pattern, c.syntax, c.mode).code, c.code);
  }
}

}  // namespace
}  // namespace varn
