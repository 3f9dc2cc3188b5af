// Building the operand of OP_CHARSET / OP_CHARSET_NOT in place: adding characters, code ranges
// and named classes, and compacting the result. Layout: regex/program_format.h.
// Tests: tests/regex/charset_builder_test.cpp.
#pragma once

#include <cstddef>

#include "charset/ctype.h"
#include "regex/regex_types.h"

namespace varn {

// The twelve class names of "[:name:]", in this order.
enum CharClass : unsigned {
  CLASS_ALNUM,
  CLASS_ALPHA,
  CLASS_BLANK,
  CLASS_CNTRL,
  CLASS_DIGIT,
  CLASS_GRAPH,
  CLASS_LOWER,
  CLASS_PRINT,
  CLASS_PUNCT,
  CLASS_SPACE,
  CLASS_UPPER,
  CLASS_XDIGIT,
};

// Looks the `len` bytes at `name` up among "alnum" ... "xdigit" (exact match). Stores the class
// through `out` and returns true when found; returns false otherwise.
bool charset_class_lookup(const unsigned char* name, std::size_t len, CharClass* out);

// Clears a working operand at `operand` (the byte after the opcode): length byte 32, an empty
// bitmap and range count 0. CHARSET_WORK_HEADER bytes must be writable.
void charset_start(unsigned char* operand);

// Adds the codes start..end (inclusive; a single character is start == end) to the working
// operand. Codes below charset_bitmap_limit set bitmap bits (of fold_table[c] when a fold table
// is given), skipping lead bytes of the set in force; the rest of the range goes to the sorted,
// merged range list (from 0x80 in UTF8, from 0x8000 otherwise). The caller provides room for one
// more range entry. A reversed range (start > end) adds nothing and returns REG_ERANGE under
// SYN_REVERSED_RANGE_ERROR, 0 otherwise; every other addition returns 0.
int charset_add_range(CharCode start, CharCode end, SyntaxBits syntax, unsigned char* operand,
                      const unsigned char* fold_table);

// Sets the bitmap bits of the members of `cls` (bytes below 0x80 only; the class test uses the
// byte itself). With a fold table, "upper" and "lower" set all 52 letters.
void charset_add_class(CharClass cls, unsigned char* operand, const unsigned char* fold_table);

// Compacts the working operand: drops trailing zero bitmap bytes and moves the count and range
// list down behind the shortened bitmap. Returns the final operand length in bytes (length byte,
// bitmap, count and list).
std::size_t charset_finish(unsigned char* operand);

}  // namespace varn
