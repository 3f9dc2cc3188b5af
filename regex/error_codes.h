// The texts of the regular-expression error codes, one table indexed by code.
// Only regerror reads it. Tests: tests/regex/compile_errors_test.cpp.
#pragma once

namespace varn {

// The message text of error code `code` (0..16, see RegexError in regex/regex_types.h), or null
// for any other value. The text is a constant that lives for the whole run.
const char* regex_error_text(int code);

}  // namespace varn
