// The match of a line that repeats its first part, `^\(X*\)L\1$`, found without the interpreter:
// the back reference must end at the end of the text, so the group's length follows from the
// subject's. Relies on regex/program_format.h. Tests: tests/regex/halves_differential_test.cpp.
#pragma once

#include <cstddef>

#include "regex/matcher_state.h"
#include "regex/regex_types.h"

namespace varn {

// Where the parts of `^\(X*\)L\1$` lie in a program of that shape (see find_halves_shape).
struct HalvesShape {
  bool found;            // the program has the shape; the other fields are meaningful only then
  std::size_t body;      // the loop's one instruction: OP_ANY_CHAR, OP_CHARSET or OP_CHARSET_NOT
  std::size_t text;      // the first OP_EXACT_N after the group's end (or the back reference)
  std::size_t backref;   // the OP_BACKREF
  std::size_t text_len;  // bytes of all the OP_EXACT_N between them (m)
};

// Whether the program of `pattern` is exactly "^" or "\`", group 1 holding a "*" loop over ".",
// "[...]" or "[^...]", group 1's end, zero or more OP_EXACT_N (the text L, m bytes in all), a
// back reference to group 1, then "$" or "\'", with re_nsub 1 and without
// PF_NEWLINE_IS_LINE_EDGE. The loop jump may be as compiled or as the matcher rewrote it, so the
// answer stays the same after matching. Writes `shape->found` and, when found, the rest.
void find_halves_shape(const PatternBuffer& pattern, HalvesShape* shape);

// Decides the match of `pattern`, whose program has the shape `shape` found, at position 0 of
// the `len` bytes at `subject`, as match_at does. A match covers the whole text with group 1 as
// its first (len - m) / 2 bytes, so that one length is tested: the text L follows it, the rest
// equals it (under the fold table as the back reference compares) and the loop takes each of its
// characters. Reads the program, syntax_bits, case_fold_table and pattern_flags
// (PF_NOT_AT_LINE_START, PF_NOT_AT_LINE_END). Returns 0 on a match and fills `registers` (when
// not null) as match_at would: pair 0 the text, pair 1 the group, -1/-1 beyond; -1 when there is
// no match. Allocates nothing and writes nothing in the program.
std::ptrdiff_t match_halves(const HalvesShape& shape, const PatternBuffer& pattern,
                            const unsigned char* subject, std::size_t len,
                            MatchRegisters* registers);

}  // namespace varn
