// scan_for_literal: memchr for one byte; for longer literals, SSE2 on x86-64 (every such processor
// has it, and 32 at a time with AVX2 where the processor has that) compares two of the literal's
// bytes, those least common in text, at 16 positions, and only where both agree compares the
// whole literal. Elsewhere, and for the last bytes of a short block, the C library's memmem
// (through find_bytes). scan_for_folded_literal runs the same block loops with each letter's
// bit 0x20 set first. scan_for_byte_range likewise, by a subtraction and an unsigned minimum.
// Tests: tests/regex/literal_scan_test.cpp, tests/regex/folded_literal_test.cpp.
#include "regex/literal_scan.h"

#include <cstring>

#include "platform/memory_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VARN_SCAN_AVX2 1
#endif

namespace varn {
namespace {

// How often each byte is expected in text, roughly (higher is more common): spaces, lower-case
// letters and digits most, then punctuation, upper-case letters, and control and high bytes
// least. Only the order matters: it picks the two bytes the block search tests first.
struct Commonness {
  unsigned char of[256];
};

constexpr Commonness make_commonness() {
  Commonness c{};
  for (int b = 0x21; b < 0x7f; ++b) c.of[b] = 2;
  for (int b = 'A'; b <= 'Z'; ++b) c.of[b] = 3;
  for (const char* p = ".,:-=_/[]()"; *p != 0; ++p) c.of[static_cast<unsigned char>(*p)] = 5;
  for (int b = 'a'; b <= 'z'; ++b) c.of[b] = 6;
  for (const char* p = "jqxz"; *p != 0; ++p) c.of[static_cast<unsigned char>(*p)] = 4;
  for (int b = '0'; b <= '9'; ++b) c.of[b] = 7;
  for (const char* p = "etaoinsr"; *p != 0; ++p) c.of[static_cast<unsigned char>(*p)] = 8;
  c.of[static_cast<unsigned char>(' ')] = 9;
  return c;
}

constexpr Commonness commonness = make_commonness();

// Whether the `n` bytes at `a` and `b` agree: a short literal byte by byte, without a call.
inline bool same_bytes(const unsigned char* a, const unsigned char* b, std::size_t n) {
  if (n > 8) return std::memcmp(a, b, n) == 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (a[k] != b[k]) return false;
  }
  return true;
}

// The byte `c` with 'A'-'Z' turned to lower case.
inline unsigned char ascii_lower(unsigned char c) {
  return static_cast<unsigned char>(static_cast<unsigned>(c - 'A') < 26u ? c + ('a' - 'A') : c);
}

// Whether the `n` bytes at `a` and `b` agree when 'A'-'Z' count as 'a'-'z'.
inline bool same_folded(const unsigned char* a, const unsigned char* b, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (ascii_lower(a[k]) != ascii_lower(b[k])) return false;
  }
  return true;
}

// One of the two literal bytes the block search tests first (LiteralByteTest). Compared as they
// are, or_mask is 0. Under the ASCII case fold a letter's two cases differ in bit 0x20 alone, so
// for a letter or_mask is 0x20 and value its lower case, which passes both cases and nothing
// else; any other byte folds to itself only and is compared exactly. Both tests are therefore
// exact.
using ByteTest = LiteralByteTest;

ByteTest byte_test(const unsigned char* lit, std::size_t at, bool folded) {
  const unsigned char c = folded ? ascii_lower(lit[at]) : lit[at];
  const bool letter = folded && static_cast<unsigned>(c - 'a') < 26u;
  return {at, c, static_cast<unsigned char>(letter ? 0x20 : 0)};
}

inline bool passes(const unsigned char* candidate, const ByteTest& t) {
  return (candidate[t.at] | t.or_mask) == t.value;
}

// Whether the literal lies at a candidate that passed both byte tests. They are exact, so they
// settle a literal of one or two bytes.
template <bool FOLDED>
inline bool literal_at(const unsigned char* candidate, const unsigned char* lit, std::size_t n) {
  if (n <= 2) return true;
  if constexpr (FOLDED) {
    return same_folded(candidate, lit, n);
  } else {
    return same_bytes(candidate, lit, n);
  }
}

#if defined(VARN_SCAN_AVX2)
// The 32-byte form of scan_blocks, for processors that have AVX2 (asked once), and for a text of
// at least n + 31 bytes (one whole block): the first hit, or null.
template <bool FOLDED>
__attribute__((target("avx2"))) const unsigned char* scan_32(const unsigned char* s,
                                                             std::size_t len,
                                                             const unsigned char* lit,
                                                             std::size_t n, const ByteTest& a,
                                                             const ByteTest& b) {
  const __m256i value_a = _mm256_set1_epi8(static_cast<char>(a.value));
  const __m256i value_b = _mm256_set1_epi8(static_cast<char>(b.value));
  const __m256i or_a = _mm256_set1_epi8(static_cast<char>(a.or_mask));
  const __m256i or_b = _mm256_set1_epi8(static_cast<char>(b.or_mask));
  // Blocks of 32 candidates, each needing bytes up to its start + 31 + n - 1; the last one ends
  // at the text's end. The candidates it shares with the block before hold no match, so its
  // first hit is the first.
  const std::size_t last = len - (n + 31);
  for (std::size_t from = 0;; from = from + 32 < last ? from + 32 : last) {
    __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + from + a.at));
    __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + from + b.at));
    if constexpr (FOLDED) {
      va = _mm256_or_si256(va, or_a);
      vb = _mm256_or_si256(vb, or_b);
    }
    auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(va, value_a), _mm256_cmpeq_epi8(vb, value_b))));
    while (mask != 0) {
      const std::size_t at = from + static_cast<std::size_t>(__builtin_ctz(mask));
      if (literal_at<FOLDED>(s + at, lit, n)) return s + at;
      mask &= mask - 1;
    }
    if (from == last) return nullptr;
  }
}

bool has_avx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}

// The 32-byte form of the loop in ascii_run_length: `a` and `b` are the stopping bytes (0x80,
// which the high-bit test stops at anyway, when a kind does not stop).
__attribute__((target("avx2"))) std::size_t ascii_run_32(const unsigned char* s, std::size_t len,
                                                         unsigned char a, unsigned char b) {
  const __m256i va = _mm256_set1_epi8(static_cast<char>(a));
  const __m256i vb = _mm256_set1_epi8(static_cast<char>(b));
  std::size_t pos = 0;
  for (; len - pos >= 32; pos += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + pos));
    const __m256i stop =
        _mm256_or_si256(v, _mm256_or_si256(_mm256_cmpeq_epi8(v, va), _mm256_cmpeq_epi8(v, vb)));
    const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(stop));
    if (mask != 0) return pos + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return pos;
}
#endif

#if defined(__SSE2__)
// scan_for_literal for a text shorter than 256 bytes (a line the matcher searches, called once a
// line): the literal's first and last bytes, which cost no choice, 16 positions at a time. The
// last positions (fewer than 16) take one more block that ends at the text's end, its positions
// already tested left out, or, in a text too short for a block, a loop: both cost less than a
// call of memmem.
const unsigned char* scan_short(const unsigned char* s, std::size_t len, const unsigned char* lit,
                                std::size_t n) {
  const __m128i first = _mm_set1_epi8(static_cast<char>(lit[0]));
  const __m128i last = _mm_set1_epi8(static_cast<char>(lit[n - 1]));
  std::size_t pos = 0;
  for (; len - pos >= n + 15; pos += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos + n - 1));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    while (mask != 0) {
      const std::size_t at = pos + static_cast<std::size_t>(__builtin_ctz(mask));
      if (std::memcmp(s + at + 1, lit + 1, n - 2) == 0) return s + at;
      mask &= mask - 1;
    }
  }
  if (len - pos < n) return nullptr;
  if (len >= n + 15) {
    // Positions pos .. len - n are left, fewer than 16: the block from len - n - 15 covers them.
    const std::size_t start = len - n - 15;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + start));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + start + n - 1));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    mask &= ~0u << (pos - start);
    while (mask != 0) {
      const std::size_t at = start + static_cast<std::size_t>(__builtin_ctz(mask));
      if (std::memcmp(s + at + 1, lit + 1, n - 2) == 0) return s + at;
      mask &= mask - 1;
    }
    return nullptr;
  }
  for (; len - pos >= n; ++pos) {
    if (s[pos] == lit[0] && s[pos + n - 1] == lit[n - 1] &&
        std::memcmp(s + pos + 1, lit + 1, n - 2) == 0) {
      return s + pos;
    }
  }
  return nullptr;
}
#endif

// The two offsets tested first: the least common byte (the first of equals), and the least
// common of the others (the last of equals), so that few positions pass both. A two-byte
// literal is tested by both its bytes in either order; a one-byte literal twice by its byte.
// Under the fold a letter counts as its lower case, the more common one.
template <bool FOLDED>
inline void pick_tested_bytes(const unsigned char* lit, std::size_t n, std::size_t* i,
                              std::size_t* j) {
  const auto rank = [&](std::size_t k) {
    return commonness.of[FOLDED ? ascii_lower(lit[k]) : lit[k]];
  };
  *i = 0;
  *j = n > 1 ? 1 : 0;
  if (n <= 2) return;
  for (std::size_t k = 1; k < n; ++k) {
    if (rank(k) < rank(*i)) *i = k;
  }
  *j = n;
  for (std::size_t k = n; k-- > 0;) {
    if (k != *i && (*j == n || rank(k) < rank(*j))) *j = k;
  }
}

// The first position of the literal in the block, each candidate tested by `a` and `b` first:
// 32 candidates at a time where the processor has AVX2, else 16 with SSE2, then one block that
// ends at the text's end; a text shorter than a block one candidate at a time. FOLDED compares
// under the ASCII case fold.
// Always inlined: each caller is a thin entry point, and a call more per search shows on texts
// that hold the literal every few lines.
template <bool FOLDED>
[[gnu::always_inline]] inline const unsigned char* scan_blocks(const unsigned char* s,
                                                               std::size_t len,
                                                               const unsigned char* lit,
                                                               std::size_t n, const ByteTest& a,
                                                               const ByteTest& b) {
  std::size_t pos = 0;
#if defined(__SSE2__)
#if defined(VARN_SCAN_AVX2)
  if (len >= n + 31 && has_avx2()) return scan_32<FOLDED>(s, len, lit, n, a, b);
#endif
  const __m128i value_a = _mm_set1_epi8(static_cast<char>(a.value));
  const __m128i value_b = _mm_set1_epi8(static_cast<char>(b.value));
  const __m128i or_a = _mm_set1_epi8(static_cast<char>(a.or_mask));
  const __m128i or_b = _mm_set1_epi8(static_cast<char>(b.or_mask));
  // The first hit among the 16 candidates at `from`, which need bytes up to from + 15 + n - 1.
  const auto block = [&](std::size_t from) -> const unsigned char* {
    __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from + a.at));
    __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from + b.at));
    if constexpr (FOLDED) {
      va = _mm_or_si128(va, or_a);
      vb = _mm_or_si128(vb, or_b);
    }
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(va, value_a), _mm_cmpeq_epi8(vb, value_b))));
    while (mask != 0) {
      const std::size_t at = from + static_cast<std::size_t>(__builtin_ctz(mask));
      if (literal_at<FOLDED>(s + at, lit, n)) return s + at;
      mask &= mask - 1;
    }
    return nullptr;
  };
  if (len >= n + 15) {
    for (; len - pos >= n + 15; pos += 16) {
      if (const unsigned char* hit = block(pos)) return hit;
    }
    // The candidates left: one block that ends at the text's end. Those it shares with the
    // blocks before hold no match, so its first hit is the first.
    if (pos + n <= len) return block(len - (n + 15));
    return nullptr;
  }
#endif
  for (; pos + n <= len; ++pos) {
    if (passes(s + pos, a) && passes(s + pos, b) && literal_at<FOLDED>(s + pos, lit, n)) {
      return s + pos;
    }
  }
  return nullptr;
}

// scan_blocks with the prepared bytes, a call of its own so that scan_prepared stays a short
// dispatch that saves no registers. Without SSE2 the plain search's memmem.
template <bool FOLDED>
[[gnu::noinline]] const unsigned char* scan_prepared_blocks(const PreparedLiteral& p,
                                                            const unsigned char* s,
                                                            std::size_t len) {
#if !defined(__SSE2__)
  if (!FOLDED) return find_bytes(s, len, p.lit, p.n);
#endif
  return scan_blocks<FOLDED>(s, len, p.lit, p.n, p.first, p.second);
}

}  // namespace

const unsigned char* scan_for_literal(const unsigned char* s, std::size_t len,
                                      const unsigned char* lit, std::size_t n) {
  if (n == 0 || n > len) return nullptr;
  if (n == 1) return static_cast<const unsigned char*>(std::memchr(s, lit[0], len));
#if defined(__SSE2__)
  if (len < 256) return scan_short(s, len, lit, n);
  std::size_t i = 0;
  std::size_t j = 0;
  pick_tested_bytes<false>(lit, n, &i, &j);
  return scan_blocks<false>(s, len, lit, n, byte_test(lit, i, false), byte_test(lit, j, false));
#else
  return find_bytes(s, len, lit, n);
#endif
}

const unsigned char* scan_for_folded_literal(const unsigned char* s, std::size_t len,
                                             const unsigned char* lit, std::size_t n) {
  if (n == 0 || n > len) return nullptr;
  // A short text (a line, searched once a line) tests the first and last bytes, which cost no
  // choice; a longer one the least common two.
  std::size_t i = 0;
  std::size_t j = n - 1;
  if (len >= 256) pick_tested_bytes<true>(lit, n, &i, &j);
  return scan_blocks<true>(s, len, lit, n, byte_test(lit, i, true), byte_test(lit, j, true));
}

void prepare_literal(const unsigned char* lit, std::size_t n, bool folded, PreparedLiteral* out) {
  std::size_t i = 0;
  std::size_t j = 0;
  if (n != 0) {
    if (folded) {
      pick_tested_bytes<true>(lit, n, &i, &j);
    } else {
      pick_tested_bytes<false>(lit, n, &i, &j);
    }
  }
  // Without the fold a literal of one or two bytes costs no choice: the plain search serves.
  *out = PreparedLiteral{lit, n, folded, !folded && n <= 2, {}, {}};
  if (n != 0) {
    out->first = byte_test(lit, i, folded);
    out->second = byte_test(lit, j, folded);
  }
}

const unsigned char* scan_prepared_long(const PreparedLiteral& p, const unsigned char* s,
                                        std::size_t len) {
  if (p.n == 0 || p.n > len) return nullptr;
  // A text under 256 bytes takes the first and last bytes anyway.
  if (len < 256) {
    return p.folded ? scan_for_folded_literal(s, len, p.lit, p.n)
                    : scan_for_literal(s, len, p.lit, p.n);
  }
  return p.folded ? scan_prepared_blocks<true>(p, s, len) : scan_prepared_blocks<false>(p, s, len);
}

const unsigned char* scan_for_byte_range(const unsigned char* s, std::size_t len, unsigned char low,
                                         unsigned char high) {
  std::size_t pos = 0;
  const auto width = static_cast<unsigned char>(high - low);
#if defined(__SSE2__)
  // b is in the range when b - low, taken modulo 256, is at most high - low.
  const __m128i base = _mm_set1_epi8(static_cast<char>(low));
  const __m128i limit = _mm_set1_epi8(static_cast<char>(width));
  while (len - pos >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
    const __m128i d = _mm_sub_epi8(v, base);
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, limit), d));
    if (mask != 0) return s + pos + __builtin_ctz(static_cast<unsigned>(mask));
    pos += 16;
  }
#endif
  for (; pos < len; ++pos) {
    if (static_cast<unsigned char>(s[pos] - low) <= width) return s + pos;
  }
  return nullptr;
}

std::size_t ascii_run_length(const unsigned char* s, std::size_t len, bool newline_stops,
                             bool nul_stops) {
  const unsigned char a = newline_stops ? '\n' : 0x80;
  const unsigned char b = nul_stops ? 0 : 0x80;
  std::size_t pos = 0;
#if defined(VARN_SCAN_AVX2)
  if (len >= 64 && has_avx2()) {
    pos = ascii_run_32(s, len, a, b);
    if (len - pos >= 32) return pos;  // stopped inside the blocks
  }
#endif
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(static_cast<char>(a));
  const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
  for (; len - pos >= 16; pos += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
    const __m128i stop =
        _mm_or_si128(v, _mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
    if (mask != 0) return pos + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; pos < len; ++pos) {
    const unsigned char c = s[pos];
    if (c >= 0x80 || c == a || c == b) break;
  }
  return pos;
}

}  // namespace varn
