// scan_for_literal: memchr for one byte; for longer literals, SSE2 on x86-64 (every such processor
// has it) compares the first byte at 16 positions and the last byte n - 1 further on, and only
// where both agree compares the bytes between. Elsewhere, and for the last bytes of a block, the
// C library's memmem (through find_bytes). scan_for_byte_range likewise, by a subtraction and an
// unsigned minimum. Tests: tests/regex/literal_scan_test.cpp.
#include "regex/literal_scan.h"

#include <cstring>

#include "platform/memory_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varn {

const unsigned char* scan_for_literal(const unsigned char* s, std::size_t len,
                                      const unsigned char* lit, std::size_t n) {
  if (n == 0 || n > len) return nullptr;
  if (n == 1) return static_cast<const unsigned char*>(std::memchr(s, lit[0], len));
  std::size_t pos = 0;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(static_cast<char>(lit[0]));
  const __m128i last = _mm_set1_epi8(static_cast<char>(lit[n - 1]));
  // Candidates pos .. pos + 15 need bytes up to pos + 15 + n - 1.
  while (len - pos >= n + 15) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos + n - 1));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    while (mask != 0) {
      const std::size_t at = pos + static_cast<std::size_t>(__builtin_ctz(mask));
      if (std::memcmp(s + at + 1, lit + 1, n - 2) == 0) return s + at;
      mask &= mask - 1;
    }
    pos += 16;
  }
#endif
  return find_bytes(s + pos, len - pos, lit, n);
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

}  // namespace varn
