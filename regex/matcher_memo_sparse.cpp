// The sparse visited set: a hash table of bit-set words, grown by doubling as words are written.
// Tests: tests/regex/memo_differential_test.cpp, tests/regex/memo_backref_differential_test.cpp,
// tests/regex/fault_point_test.cpp.
#include "regex/matcher_memo_sparse.h"

#include "regex/memo_bit_ranges.h"

namespace varn {

namespace {

constexpr std::size_t FIRST_CAPACITY = 1024;

std::size_t home(std::uint64_t index, std::size_t mask) {
  std::uint64_t x = index * 0x9E3779B97F4A7C15u;
  x ^= x >> 29;
  return static_cast<std::size_t>(x) & mask;
}

// The entry of `index`, or the empty one where it would go.
template <class Entry>
Entry* probe(Entry* entries, std::size_t capacity, std::uint32_t generation, std::uint64_t index) {
  const std::size_t mask = capacity - 1;
  for (std::size_t i = home(index, mask);; i = (i + 1) & mask) {
    Entry* e = &entries[i];
    if (e->generation != generation || e->index == index) return e;
  }
}

// Doubles the table (the first time: FIRST_CAPACITY entries), up to `limit`. The new storage is
// complete before it replaces the old, so a failed allocation leaves the table as it was.
void grow(SparseTable* t, std::size_t limit) {
  std::size_t capacity = t->entries.empty() ? FIRST_CAPACITY : 2 * t->entries.size();
  if (capacity > limit) capacity = limit;
  std::vector<SparseWord> bigger(capacity, SparseWord{0, 0, 0});
  for (const SparseWord& e : t->entries) {
    if (e.generation != t->generation) continue;
    *probe(bigger.data(), capacity, t->generation, e.index) = e;
  }
  t->entries.swap(bigger);
}

}  // namespace

void sparse_begin(SparseTable* t) {
  t->used = 0;
  t->full = false;
  if (++t->generation == 0) {  // wrapped: no entry may carry a generation still to come
    for (SparseWord& e : t->entries) e.generation = 0;
    t->generation = 1;
  }
}

std::uint64_t& sparse_word(SparseTable* t, std::uint64_t index) {
  if (!t->entries.empty()) {
    SparseWord* e = probe(t->entries.data(), t->entries.size(), t->generation, index);
    if (e->generation == t->generation) return e->bits;
  }
  const std::size_t limit = t->max_entries != 0 ? t->max_entries : MEMO_SPARSE_MAX_ENTRIES;
  if (t->full || 2 * (t->used + 1) > limit) {
    t->full = true;
    t->spill = 0;
    return t->spill;
  }
  if (2 * (t->used + 1) > t->entries.size()) grow(t, limit);
  SparseWord* e = probe(t->entries.data(), t->entries.size(), t->generation, index);
  *e = SparseWord{index, 0, t->generation};
  ++t->used;
  return e->bits;
}

std::uint64_t sparse_peek(const SparseTable* t, std::uint64_t index) {
  if (t->entries.empty()) return 0;
  const SparseWord* e = probe(t->entries.data(), t->entries.size(), t->generation, index);
  return e->generation == t->generation ? e->bits : 0;
}

std::size_t sparse_find_set(const SparseTable* t, std::size_t from, std::size_t to) {
  return bit_find_set(from, to, [t](std::size_t index) { return sparse_peek(t, index); });
}

void sparse_fill(SparseTable* t, std::size_t from, std::size_t to) {
  bit_fill(from, to, [t](std::size_t index) -> std::uint64_t& { return sparse_word(t, index); });
}

bool sparse_visit(SparseTable* t, std::size_t bit) {
  return bit_visit(sparse_word(t, bit >> 6), bit);
}

}  // namespace varn
