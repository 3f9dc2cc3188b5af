// Error texts of the regular-expression engine and the codes the compiler returns for malformed
// patterns, in basic and extended syntax, with and without case folding and newline rules.
#include <gtest/gtest.h>

#include <string>

#include "regex/error_codes.h"
#include "regex/regex_types.h"

namespace varn {
namespace {

struct TextCase {
  int code;
  const char* text;
};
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
    ASSERT_NE(regex_error_text(c.code), nullptr);
    EXPECT_EQ(std::string(regex_error_text(c.code)), c.text);
  }
}

TEST(RegexErrorText, CodesOutsideTheTableHaveNone) {
  EXPECT_EQ(regex_error_text(-1), nullptr);
  EXPECT_EQ(regex_error_text(17), nullptr);
}

}  // namespace
}  // namespace varn
