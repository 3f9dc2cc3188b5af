// Range operations over the words of a visited set's bit set, shared by its dense and sparse
// forms: `word(index)` yields word `index` (a reference for bit_fill, a value for bit_find_set).
// Tests: tests/regex/memo_differential_test.cpp, tests/regex/memo_backref_differential_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn {

// The first bit set from `from` to `to` (both included), or to + 1 when there is none.
template <class Word>
inline std::size_t bit_find_set(std::size_t from, std::size_t to, Word word) {
  for (std::size_t bit = from; bit <= to;) {
    const std::uint64_t w = word(bit >> 6) >> (bit & 63);
    if (w != 0) {
      const std::size_t found = bit + static_cast<std::size_t>(__builtin_ctzll(w));
      return found <= to ? found : to + 1;
    }
    bit = (bit | 63) + 1;
  }
  return to + 1;
}

// Sets the bits from `from` to `to` (both included; none when from > to).
template <class Word>
inline void bit_fill(std::size_t from, std::size_t to, Word word) {
  for (std::size_t bit = from; bit <= to;) {
    const std::size_t end_of_word = bit | 63;
    const std::size_t last = end_of_word < to ? end_of_word : to;
    const std::size_t count = last - bit + 1;
    const std::uint64_t ones = count == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << count) - 1);
    word(bit >> 6) |= ones << (bit & 63);
    bit = last + 1;
  }
}

// Sets bit `bit` of the set whose word holding it is `word`; returns false when it was set.
inline bool bit_visit(std::uint64_t& word, std::size_t bit) {
  const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
  if ((word & mask) != 0) return false;
  word |= mask;
  return true;
}

}  // namespace varn
