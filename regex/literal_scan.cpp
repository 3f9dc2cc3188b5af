// scan_for_literal: memchr for one byte; for longer literals, SSE2 on x86-64 (every such processor
// has it, and 32 at a time with AVX2 where the processor has that) compares two of the literal's
// bytes, those least common in text, at 16 positions, and only where both agree compares the
// whole literal. Elsewhere, and for the last bytes of a block, the
// C library's memmem (through find_bytes). scan_for_byte_range likewise, by a subtraction and an
// unsigned minimum. Tests: tests/regex/literal_scan_test.cpp.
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

#if defined(VARN_SCAN_AVX2)
// The 32-byte form of the loop in scan_for_literal, for processors that have AVX2 (asked once):
// the first hit among the candidates before the last `n + 31` bytes, or null with `*pos` where
// the shorter loops go on.
__attribute__((target("avx2"))) const unsigned char* scan_32(const unsigned char* s,
                                                             std::size_t len,
                                                             const unsigned char* lit,
                                                             std::size_t n, std::size_t i,
                                                             std::size_t j, std::size_t* pos) {
  const __m256i at_i = _mm256_set1_epi8(static_cast<char>(lit[i]));
  const __m256i at_j = _mm256_set1_epi8(static_cast<char>(lit[j]));
  std::size_t p = *pos;
  while (len - p >= n + 31) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p + j));
    auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(a, at_i), _mm256_cmpeq_epi8(b, at_j))));
    while (mask != 0) {
      const std::size_t at = p + static_cast<std::size_t>(__builtin_ctz(mask));
      if (n == 2 || same_bytes(s + at, lit, n)) return s + at;
      mask &= mask - 1;
    }
    p += 32;
  }
  *pos = p;
  return nullptr;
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
// line): the literal's first and last bytes, which cost no choice, 16 positions at a time, and
// the C library's memmem for the last bytes.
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
  return find_bytes(s + pos, len - pos, lit, n);
}
#endif

}  // namespace

const unsigned char* scan_for_literal(const unsigned char* s, std::size_t len,
                                      const unsigned char* lit, std::size_t n) {
  if (n == 0 || n > len) return nullptr;
  if (n == 1) return static_cast<const unsigned char*>(std::memchr(s, lit[0], len));
  std::size_t pos = 0;
#if defined(__SSE2__)
  if (len < 256) return scan_short(s, len, lit, n);
  // The two offsets tested first: the least common byte (the first of equals), and the least
  // common of the others (the last of equals), so that few positions pass both. A two-byte
  // literal is tested by both its bytes in either order.
  std::size_t i = 0;
  std::size_t j = 1;
  if (n > 2) {
    for (std::size_t k = 1; k < n; ++k) {
      if (commonness.of[lit[k]] < commonness.of[lit[i]]) i = k;
    }
    j = n;
    for (std::size_t k = n; k-- > 0;) {
      if (k != i && (j == n || commonness.of[lit[k]] < commonness.of[lit[j]])) j = k;
    }
  }
#if defined(VARN_SCAN_AVX2)
  if (has_avx2()) {
    if (const unsigned char* hit = scan_32(s, len, lit, n, i, j, &pos)) return hit;
  }
#endif
  const __m128i at_i = _mm_set1_epi8(static_cast<char>(lit[i]));
  const __m128i at_j = _mm_set1_epi8(static_cast<char>(lit[j]));
  // The first hit among the 16 candidates at `from`, which need bytes up to from + 15 + n - 1.
  const auto block = [&](std::size_t from) -> const unsigned char* {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from + j));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, at_i), _mm_cmpeq_epi8(b, at_j))));
    while (mask != 0) {
      const std::size_t at = from + static_cast<std::size_t>(__builtin_ctz(mask));
      // Two bytes are the whole of a two-byte literal.
      if (n == 2 || same_bytes(s + at, lit, n)) return s + at;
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
  // A text shorter than a block: each candidate by the same two bytes.
  for (; pos + n <= len; ++pos) {
    if (s[pos + i] == lit[i] && s[pos + j] == lit[j] && (n == 2 || same_bytes(s + pos, lit, n))) {
      return s + pos;
    }
  }
  return nullptr;
#else
  return find_bytes(s + pos, len - pos, lit, n);
#endif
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
