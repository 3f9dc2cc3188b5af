// The one table of regular-expression error texts, indexed by RegexError code.
// Tests: tests/regex/compile_errors_test.cpp.
#include "regex/error_codes.h"

#include <iterator>

#include "regex/regex_types.h"

namespace varn {
namespace {

constexpr const char* error_texts[] = {
    "Success",                               // REG_SUCCESS
    "No match",                              // REG_NOMATCH
    "Invalid regular expression",            // REG_BADPAT
    "Invalid collation character",           // REG_ECOLLATE
    "Invalid character class name",          // REG_ECTYPE
    "Trailing backslash",                    // REG_EESCAPE
    "Invalid back reference",                // REG_ESUBREG
    "Unmatched [ or [^",                     // REG_EBRACK
    "Unmatched ( or \\(",                    // REG_EPAREN
    "Unmatched \\{",                         // REG_EBRACE
    "Invalid content of \\{\\}",             // REG_BADBR
    "Invalid range end",                     // REG_ERANGE
    "Memory exhausted",                      // REG_ESPACE
    "Invalid preceding regular expression",  // REG_BADRPT
    "Premature end of regular expression",   // REG_EPREMATURE
    "Regular expression too big",            // REG_ETOOBIG
    "Unmatched ) or \\)",                    // REG_ECLOSEPAREN
};
static_assert(std::size(error_texts) == REG_ERROR_COUNT, "one text per error code");
static_assert(REG_ECLOSEPAREN == REG_ERROR_COUNT - 1, "codes run 0..16");

}  // namespace

const char* regex_error_text(int code) {
  if (code < 0 || code >= REG_ERROR_COUNT) return nullptr;
  return error_texts[code];
}

}  // namespace varn
