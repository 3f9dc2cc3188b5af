// The `y` command: every character of the pattern space mapped through the command's table.
// Tests: tests/exec/transliterate_test.cpp and the script tables of tests/exec/.
#pragma once

#include <cstddef>

#include "charset/ctype.h"

namespace varn {

struct TransTable;
struct Editor;

// Maps the pattern space of `editor` through `table`. Each character is decoded; a code below 256
// is looked up by index, a larger one among the sorted (source, target) pairs by binary search. A
// character the table leaves unchanged keeps its original bytes; only a mapped one is encoded anew.
// Bytes of an incomplete last character are copied unchanged. has_newline is kept. In ASCII every
// byte is replaced by the low 8 bits of its table entry.
//
// The table's byte map (what each byte that is a character by itself becomes, when that is one
// byte) is made at the table's first use and again when the character set differs from the one it
// was made under, so a line without lead bytes is rewritten in place at one table look-up per byte,
// or 16 bytes at a time over bytes below 0x80 when the map changes few of them.
void transliterate(Editor& editor, TransTable& table);

// Makes the byte map of `table` for the character set in force unless it has it already, so that
// editors on several threads then only read the table.
void prepare_transliteration(TransTable& table);

// The same over the table's parts: `codes` holds 256 single-byte targets, then `pair_count`
// (source, target) pairs ordered by source. Makes the byte map afresh at every call.
void transliterate_codes(Editor& editor, const CharCode* codes, std::size_t pair_count);

// Whether `table` can map a block of whole lines in one pass (transliterate_lines): not in UTF-8,
// no multi-byte source, every one-byte character mapped to one byte, and no byte mapped to or from
// a newline. Makes the table's byte map.
bool transliterates_lines(TransTable& table);

// Maps the `n` bytes at `bytes`, whole lines each ending with a newline, through a table for
// which transliterates_lines holds, in place: the bytes transliterate gives for each line.
void transliterate_lines(const TransTable& table, unsigned char* bytes, std::size_t n);

}  // namespace varn
