// The wildcard matcher for file names: '*', '?', bracket sets, brace alternatives and the DOS dot
// rules, over units (a double-byte character of the system code page, or one byte with ASCII
// letters folded to lower case). Tests: tests/dos/name_match_test.cpp.
#pragma once

#include <cstddef>

namespace varn {

struct DosContext;

// Whether `name` as a whole matches `pattern` as a whole, under the dot rules when OPT_DOT_RULES
// is set in the option word. Uses the lead bytes (built on first need).
bool match_name(DosContext& ctx, const char* name, const char* pattern);

// Whether `text` holds '*', '?', '[' or '{' outside the second bytes of double-byte characters.
bool has_wildcard(DosContext& ctx, const char* text);

// Position of the last separator of the first `len` bytes of `text`: the later of the last '\'
// and the last '/', or without either the last ':'; second bytes of double-byte characters are
// never separators. Returns -1 when there is none.
std::ptrdiff_t last_separator(DosContext& ctx, const char* text, std::size_t len);

// Turns A to Z into a to z outside double-byte characters; returns `text`.
char* lower_ascii_in_place(DosContext& ctx, char* text);

}  // namespace varn
