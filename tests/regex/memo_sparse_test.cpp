// The sparse visited set (regex/matcher_memo_sparse.h) against a plain set of bit numbers:
// visits, range fills and searches over scattered and clustered bits, across growth, across
// searches, and once the table is full (nothing recorded, nothing invented).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>

#include "regex/matcher_memo_sparse.h"

namespace varn {
namespace {

// One search's worth of operations, checked against `model`. Bits go in clusters (runs of a
// row) and far apart (rows of big keys), so that words share table neighbourhoods and collide.
void exercise(SparseTable* t, std::mt19937_64* rng, std::size_t ops, bool may_fill) {
  std::set<std::uint64_t> model;
  auto pick = [rng](std::uint64_t n) {
    return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(*rng);
  };
  sparse_begin(t);
  for (std::size_t i = 0; i < ops; ++i) {
    const std::uint64_t base = pick(4) == 0 ? pick(std::uint64_t{1} << 61) : pick(50000);
    const std::uint64_t span = pick(3) == 0 ? pick(300) : 0;
    // Whether the table holds bit b now: what the model learns after each operation.
    auto holds = [t](std::uint64_t b) { return sparse_find_set(t, b, b) == b; };
    if (span == 0) {
      const bool fresh = model.count(base) == 0;
      const bool first = sparse_visit(t, base);
      if (!t->full) {
        ASSERT_EQ(first, fresh) << "bit " << base;
      }
      if (!first) {
        ASSERT_FALSE(fresh) << "bit " << base << " was never visited";
      }
      if (holds(base)) model.insert(base);
      continue;
    }
    const std::uint64_t to = base + span;
    const auto it = model.lower_bound(base);
    const std::uint64_t want = it != model.end() && *it <= to ? *it : to + 1;
    const std::uint64_t got = sparse_find_set(t, base, to);
    if (!t->full) {
      ASSERT_EQ(got, want) << "range " << base << ".." << to;
    }
    // A full table may have dropped bits, never added any.
    if (got <= to) {
      ASSERT_TRUE(model.count(got)) << "range " << base << ".." << to;
    }
    if (may_fill) {
      sparse_fill(t, base, to);
      for (std::uint64_t b = base; b <= to; ++b) {
        if (holds(b)) {
          model.insert(b);
        } else {
          ASSERT_TRUE(t->full) << "bit " << b << " of a fill is missing";
        }
      }
    }
  }
}

TEST(SparseVisitedSet, AgreesWithAPlainSetAcrossGrowthAndSearches) {
  std::mt19937_64 rng(5);
  SparseTable t;
  for (int search = 0; search < 6; ++search) {
    SCOPED_TRACE(search);
    exercise(&t, &rng, search % 2 == 0 ? 60000 : 300, true);
    if (HasFailure()) return;
    EXPECT_FALSE(t.full);
  }
  EXPECT_GE(t.entries.size(), 32768u) << "the table should have grown";
}

TEST(SparseVisitedSet, FullTableForgetsButNeverInvents) {
  std::mt19937_64 rng(6);
  SparseTable t;
  t.max_entries = 64;
  exercise(&t, &rng, 5000, true);
  EXPECT_TRUE(t.full);
  EXPECT_LE(t.entries.size(), 64u);
  // The next search starts empty and may record again.
  sparse_begin(&t);
  EXPECT_FALSE(t.full);
  EXPECT_TRUE(sparse_visit(&t, 12345));
  EXPECT_FALSE(sparse_visit(&t, 12345));
}

TEST(SparseVisitedSet, GenerationWrapForgetsEverySearchBefore) {
  SparseTable t;
  sparse_begin(&t);
  EXPECT_TRUE(sparse_visit(&t, 7));
  t.generation = 0xFFFFFFFFu;  // as after 2^32 - 1 searches
  for (SparseWord& e : t.entries) {
    if (e.index == 0) e.generation = 2;  // a stale entry that would read as live after the wrap
  }
  sparse_begin(&t);
  EXPECT_EQ(t.generation, 1u);
  sparse_begin(&t);
  EXPECT_EQ(t.generation, 2u);
  EXPECT_TRUE(sparse_visit(&t, 7));
}

}  // namespace
}  // namespace varn
