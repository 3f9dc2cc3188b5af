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
//
// In the multi-byte sets a byte map is made for the table at its first use in the run (what each
// byte that is a character by itself becomes, when that is one byte) and kept while the run lasts,
// so a line without lead bytes is rewritten in place at one table look-up per byte. The map is
// found again by the table's address: forget_transliteration_maps must be called before a run whose
// tables may stand where the tables of an earlier run stood.
void transliterate(const TransTable& table);

// The same over the table's parts: `codes` holds 256 single-byte targets, then `pair_count`
// (source, target) pairs ordered by source. Makes the byte map afresh at every call.
void transliterate_codes(const CharCode* codes, std::size_t pair_count);

// The plain interpretation, character by character through mb_fetch, the binary search and
// mb_store, without the byte map: the reference the fast path is tested against. Same contract.
void transliterate_codes_plain(const CharCode* codes, std::size_t pair_count);

// Drops the byte maps made so far (process_input calls it at the start of every run).
void forget_transliteration_maps();

}  // namespace varn
