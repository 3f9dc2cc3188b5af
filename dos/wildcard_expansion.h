// Wildcard expansion of one argument word into the names it matches: directory parts with
// wildcards expanded level by level, found names lower-cased and sorted.
// Tests: tests/dos/wildcard_expansion_test.cpp, tests/e2e/cases_wildcard_depth.py.
#pragma once

#include "dos/word_list.h"

namespace varn {

struct DosContext;

// The names matching `pattern`, each with the pattern's directory part in front (as typed) and a
// '/' inserted where the expansion adds a separator; found names lower-cased under
// OPT_LOWER_MATCHES and the whole list sorted under OPT_SORT_MATCHES. A found name that begins
// with '-' then gets "./" in front, so that it can only be an operand. A pattern ending with a
// separator asks for directories only. When nothing matches, the list holds one copy of the
// pattern. Never empty. Memory failure ends the run through cmdline_fatal.
WordList expand_pattern(DosContext& ctx, const char* pattern);

// Byte-wise comparison of two result texts as unsigned bytes (a text sorts before any longer text
// that begins with it); negative, zero or positive.
int compare_entries(const char* a, const char* b);

}  // namespace varn
