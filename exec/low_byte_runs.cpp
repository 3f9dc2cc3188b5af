// replace_in_low_runs: SSE2 on x86-64 (part of every such processor), and a
// fallback that leaves the work to the callers' byte loops elsewhere. Tests:
// tests/exec/transliterate_test.cpp, tests/exec/substitute_test.cpp.
#include "exec/low_byte_runs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varn {

#if defined(__SSE2__)

std::size_t replace_in_low_runs(unsigned char* bytes, std::size_t pos, std::size_t end,
                                const unsigned char* from, const unsigned char* to,
                                std::size_t count) {
  __m128i f[LOW_RUN_MAX_PAIRS];
  __m128i t[LOW_RUN_MAX_PAIRS];
  if (count > LOW_RUN_MAX_PAIRS) return pos;
  for (std::size_t i = 0; i < count; ++i) {
    f[i] = _mm_set1_epi8(static_cast<char>(from[i]));
    t[i] = _mm_set1_epi8(static_cast<char>(to[i]));
  }
  while (end - pos >= 16) {
    auto* at = reinterpret_cast<__m128i*>(bytes + pos);
    const __m128i v = _mm_loadu_si128(at);
    if (_mm_movemask_epi8(v) != 0) break;
    __m128i out = v;
    for (std::size_t i = 0; i < count; ++i) {
      const __m128i hit = _mm_cmpeq_epi8(v, f[i]);
      out = _mm_or_si128(_mm_andnot_si128(hit, out), _mm_and_si128(hit, t[i]));
    }
    _mm_storeu_si128(at, out);
    pos += 16;
  }
  return pos;
}

#else

std::size_t replace_in_low_runs(unsigned char*, std::size_t pos, std::size_t, const unsigned char*,
                                const unsigned char*, std::size_t) {
  return pos;
}

#endif

}  // namespace varn
