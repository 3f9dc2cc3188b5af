// scan_for_literal: the first occurrence of a byte string in a block, found by comparing two of
// the literal's bytes (the least common in text) at 16 positions at a time where the processor
// allows it; scan_for_folded_literal, the same under the ASCII case fold; scan_prepared, either of
// them with the tested bytes chosen beforehand; scan_for_byte_range, the first byte of a range of
// byte values; and ascii_run_length, the run of bytes a dot takes in one sweep. Implemented in
// regex/literal_scan.cpp; tests: tests/regex/literal_scan_test.cpp and
// tests/regex/folded_literal_test.cpp.
#pragma once

#include <cstddef>

namespace varn {

// The first position of the `n` bytes at `lit` in the `len` bytes at `s`, or null (also when `n`
// is 0 or greater than `len`). Bytes are compared as they are.
const unsigned char* scan_for_literal(const unsigned char* s, std::size_t len,
                                      const unsigned char* lit, std::size_t n);

// The first position of the `n` bytes at `lit` in the `len` bytes at `s`, or null (also when `n`
// is 0 or greater than `len`), where the letters 'A'-'Z' and 'a'-'z' match either case and every
// other byte only itself: the comparison through the fold table regcomp builds for REG_ICASE.
// Two of the literal's bytes are tested at 16 or 32 positions at a time, a letter's two cases by
// one comparison after setting bit 0x20.
const unsigned char* scan_for_folded_literal(const unsigned char* s, std::size_t len,
                                             const unsigned char* lit, std::size_t n);

// One of the two literal bytes a block search tests first: the text byte at offset `at` of a
// candidate passes when (byte | or_mask) == value.
struct LiteralByteTest {
  std::size_t at;
  unsigned char value;
  unsigned char or_mask;
};

// A literal made ready for many searches of long texts, such as a read block searched once a
// hit: the two bytes tested first are chosen once, not on every search.
struct PreparedLiteral {
  const unsigned char* lit;  // the caller's bytes, which must outlive the record
  std::size_t n;
  bool folded;  // compared as scan_for_folded_literal compares, else as scan_for_literal does
  bool plain;   // searched by scan_for_literal itself, which gains nothing from the preparation
  LiteralByteTest first;
  LiteralByteTest second;
};

// Prepares the `n` bytes at `lit` for scan_prepared, compared folded when `folded` is set.
void prepare_literal(const unsigned char* lit, std::size_t n, bool folded, PreparedLiteral* out);

// scan_prepared for a literal that is not `plain`.
const unsigned char* scan_prepared_long(const PreparedLiteral& p, const unsigned char* s,
                                        std::size_t len);

// scan_for_literal (or scan_for_folded_literal, when prepared folded) of the prepared literal in
// the `len` bytes at `s`: the same result, without choosing the bytes tested first again.
// Inline, so that a plain literal costs one test more than scan_for_literal.
inline const unsigned char* scan_prepared(const PreparedLiteral& p, const unsigned char* s,
                                          std::size_t len) {
  return p.plain ? scan_for_literal(s, len, p.lit, p.n) : scan_prepared_long(p, s, len);
}

// The first byte of the `len` bytes at `s` that lies in `low`..`high` (low <= high), or null;
// 16 bytes at a time by one subtraction and one unsigned comparison where the processor allows it.
const unsigned char* scan_for_byte_range(const unsigned char* s, std::size_t len, unsigned char low,
                                         unsigned char high);

// The number of bytes at the start of the `len` bytes at `s` that are below 0x80 and are no
// newline (when `newline_stops`) and no NUL (when `nul_stops`): the run of one-byte characters a
// dot takes in every character set. 16 or 32 bytes at a time where the processor allows it.
std::size_t ascii_run_length(const unsigned char* s, std::size_t len, bool newline_stops,
                             bool nul_stops);

}  // namespace varn
