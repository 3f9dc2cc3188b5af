// The sparse form of the matcher's visited set, for searches whose dense bit set would pass its
// budget: a hash table of the 64-bit words of that bit set that the search has written, so that
// memory follows the states visited rather than states x line length.
// Tests: tests/regex/memo_differential_test.cpp, tests/regex/memo_backref_differential_test.cpp,
// tests/regex/fault_point_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varn {

// One word of the bit set: bits 64 x index .. 64 x index + 63. An entry whose generation is not
// the table's belongs to an earlier search and reads as empty.
struct SparseWord {
  std::uint64_t index;
  std::uint64_t bits;
  std::uint32_t generation;
};

// Open addressing with linear probing; capacity a power of two, at most half of it in use.
struct SparseTable {
  std::vector<SparseWord> entries;
  std::size_t used = 0;          // live entries of this generation
  std::uint32_t generation = 0;  // of the search in progress (never 0 while one is)
  std::size_t max_entries = 0;   // capacity it may grow to, a power of two (0: the default)
  bool full = false;             // a word could not be added: states go unrecorded
  std::uint64_t spill = 0;       // the word handed out for a state that cannot be recorded
};

// Most entries the table may hold: 2^23 entries of 24 bytes, 192 MiB. Past it the search goes on
// without recording new states (as the plain backtracker would), never with a wrong answer.
constexpr std::size_t MEMO_SPARSE_MAX_ENTRIES = std::size_t{1} << 23;

// Empties the table for a new search (its storage is kept).
void sparse_begin(SparseTable* t);

// Word `index`, added when absent. Full, it hands out `spill`, cleared: a state recorded there is
// forgotten. Growing takes memory from `new` (std::bad_alloc when there is none).
std::uint64_t& sparse_word(SparseTable* t, std::uint64_t index);

// Word `index`, or 0 when absent.
std::uint64_t sparse_peek(const SparseTable* t, std::uint64_t index);

// The first bit set from `from` to `to` (both included), or to + 1 when there is none.
std::size_t sparse_find_set(const SparseTable* t, std::size_t from, std::size_t to);

// Sets the bits from `from` to `to` (both included; none when from > to).
void sparse_fill(SparseTable* t, std::size_t from, std::size_t to);

// Marks bit `bit`; returns false when it was set already.
bool sparse_visit(SparseTable* t, std::size_t bit);

}  // namespace varn
