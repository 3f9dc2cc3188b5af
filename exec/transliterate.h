// The `y` command: every character of the pattern space mapped through the command's table.
// Tests: tests/exec/transliterate_test.cpp and the script tables of tests/exec/.
#pragma once

#include <cstddef>

#include "charset/ctype.h"

namespace varn {

struct TransTable;

// Maps the pattern space through `table`. In ASCII each byte is replaced in place by the low 8 bits
// of its table entry. In the multi-byte sets each character is decoded; a code below 256 is looked
// up by index, a larger one among the sorted (source, target) pairs by binary search. A character
// the table leaves unchanged keeps its original bytes; only a mapped one is encoded anew. Bytes of
// an incomplete last character are copied unchanged. has_newline is kept.
void transliterate(const TransTable& table);

// The same over the table's parts: `codes` holds 256 single-byte targets, then `pair_count`
// (source, target) pairs ordered by source.
void transliterate_codes(const CharCode* codes, std::size_t pair_count);

}  // namespace varn
