// Byte scans of the planned search: first-byte and literal finders, the OP_EXACT_N test and the
// walk along character starts. Tests: tests/regex/differential_search_test.cpp,
// tests/regex/folded_literal_test.cpp.
#include "regex/literal_search.h"

#include <cstdint>
#include <cstring>

#include "charset/ctype.h"
#include "regex/literal_scan.h"
#include "regex/matcher.h"
#include "regex/program_format.h"

namespace varn {

namespace {

// Whether the 8 bytes at `p` are all below 0x80.
bool all_low(const unsigned char* p) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, sizeof w);
  return (w & 0x8080808080808080ULL) == 0;
}

// The fold table regcomp builds for REG_ICASE: 'A'-'Z' to lower case, every other byte itself.
struct FoldTable {
  unsigned char of[256];
};

constexpr FoldTable make_ascii_fold() {
  FoldTable t{};
  for (int b = 0; b < 256; ++b)
    t.of[b] = static_cast<unsigned char>(static_cast<unsigned>(b - 'A') < 26u ? b + 32 : b);
  return t;
}

constexpr FoldTable ascii_fold = make_ascii_fold();

// find_literal under the fold table `fold` (not null): the block search under regcomp's table
// (the engine's own copy, known by its address, or a table with the same bytes), else the
// byte-by-byte loop. Kept out of find_literal (not inlined) so that the search without a table
// stays short: its calls and the table comparison need registers that find_literal would
// otherwise save on every call.
[[gnu::noinline]] std::size_t find_folded_literal(const unsigned char* s, std::size_t from,
                                                  std::size_t len, const unsigned char* lit,
                                                  std::size_t n, const unsigned char* fold) {
  if (fold != ascii_fold.of && literal_fold_for(fold) != FOLD_ASCII) {
    return find_literal_each_byte(s, from, len, lit, n, fold);
  }
  const unsigned char* hit = scan_for_folded_literal(s + from, len - from, lit, n);
  return hit == nullptr ? NOT_FOUND : static_cast<std::size_t>(hit - s);
}

// How far walk_to looks back from its target for a place to start the walk.
constexpr std::size_t SYNC_LOOK_BACK = 64;

}  // namespace

std::size_t find_first_byte(const SearchPlan& plan, const unsigned char* s, std::size_t from,
                            std::size_t len) {
  if (from >= len) return NOT_FOUND;
  if (plan.first_byte_count == 1) {
    const void* hit = std::memchr(s + from, plan.first_byte_low, len - from);
    return hit == nullptr ? NOT_FOUND
                          : static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - s);
  }
  if (plan.first_byte_range) {
    const unsigned char* hit =
        scan_for_byte_range(s + from, len - from, plan.first_byte_low, plan.first_byte_high);
    return hit == nullptr ? NOT_FOUND : static_cast<std::size_t>(hit - s);
  }
  for (std::size_t p = from; p < len; ++p) {
    if (plan.first_byte[s[p]] != 0) return p;
  }
  return NOT_FOUND;
}

std::size_t find_literal(const unsigned char* s, std::size_t from, std::size_t len,
                         const unsigned char* lit, std::size_t n, const unsigned char* fold) {
  if (from > len || len - from < n) return NOT_FOUND;
  if (fold == nullptr) {
    const unsigned char* hit = scan_for_literal(s + from, len - from, lit, n);
    return hit == nullptr ? NOT_FOUND : static_cast<std::size_t>(hit - s);
  }
  return find_folded_literal(s, from, len, lit, n, fold);
}

LiteralFold literal_fold_for(const unsigned char* fold) {
  if (fold == nullptr) return FOLD_NONE;
  // Any table but regcomp's (the engine builds none, but a caller may hand one in) keeps the
  // byte-by-byte loop.
  return std::memcmp(fold, ascii_fold.of, sizeof ascii_fold.of) == 0 ? FOLD_ASCII : FOLD_TABLE;
}

const unsigned char* literal_table_for(const unsigned char* fold) {
  return literal_fold_for(fold) == FOLD_ASCII ? ascii_fold.of : fold;
}

std::size_t find_literal_each_byte(const unsigned char* s, std::size_t from, std::size_t len,
                                   const unsigned char* lit, std::size_t n,
                                   const unsigned char* fold) {
  if (from > len || len - from < n) return NOT_FOUND;
  const unsigned char first = fold[lit[0]];
  const std::size_t last = len - n;
  for (std::size_t p = from; p <= last; ++p) {
    if (fold[s[p]] != first) continue;
    std::size_t i = 1;
    while (i < n && fold[s[p + i]] == fold[lit[i]]) ++i;
    if (i == n) return p;
  }
  return NOT_FOUND;
}

bool exact_matches_at(const unsigned char* lit, std::size_t n, const unsigned char* fold,
                      const unsigned char* s, std::size_t d, std::size_t len) {
  if (fold == nullptr) return len - d >= n && std::memcmp(s + d, lit, n) == 0;
  std::size_t i = 0;
  while (i < n) {
    if (d == len) return false;
    const unsigned char c = s[d];
    const unsigned t = mb_trail_table[c];
    if (t != 0) {
      if (n - i < 1 + t || lit[i] != c) return false;
      ++i;
      ++d;
      for (unsigned k = 0; k < t; ++k, ++i, ++d) {
        if (d == len || s[d] != lit[i]) return false;
      }
    } else {
      if (fold[c] != lit[i]) return false;
      ++i;
      ++d;
    }
  }
  return true;
}

std::size_t charset_step(unsigned op, const unsigned char* operand, const unsigned char* fold,
                         const unsigned char* s, std::size_t d, std::size_t len) {
  if (d == len) return 0;
  const unsigned char c = s[d];
  const std::size_t n = mb_whole_char_at(s, d, len);
  if (n == 0) return 0;
  const CharCode code = n > 1 ? mb_fetch(s + d, nullptr) : fold != nullptr ? fold[c] : c;
  if (n == 1 && code < charset_bitmap_limit(current_ctype)) {
    // A single byte below the bitmap's limit: charset_contains's answer is the bitmap's bit.
    return charset_bitmap_has(operand, code) != (op == OP_CHARSET_NOT) ? 1 : 0;
  }
  return charset_contains(code, op, operand) ? n : 0;
}

bool walk_to(const SearchPlan& plan, const unsigned char* s, std::size_t len, std::size_t* pos,
             std::size_t q) {
  std::size_t p = *pos;
  if (plan.no_lead_bytes) {
    *pos = q;
    return true;
  }
  if (plan.leads_two_bytes && p < q) {
    // Backward from q: the byte after one that is no lead byte is a character start (that byte
    // is a one-byte character or ends a two-byte one), and so is `p`. From the nearest such start
    // j, the lead bytes up to q pair off as characters: q is a start when q - j is even, else the
    // second byte of the character at q - 1. No character before q can be cut off by `len`.
    std::size_t j = q;
    while (j > p && mb_trail_table[s[j - 1]] != 0) --j;
    *pos = (q - j) % 2 == 0 ? q : q + 1;
    return true;
  }
  if (p < q) {
    // The walk misses q only by stepping over it from a start j < q whose lead byte has at
    // least q - j trailing bytes, and j is at most max_trail bytes back. When none of those
    // bytes has that many, q is reached: in valid UTF-8 this settles every hit on a lead byte
    // without the walk. Otherwise the walk decides, as for invalid text.
    const std::size_t back = q - p < plan.max_trail ? q - p : plan.max_trail;
    std::size_t k = 1;
    while (k <= back && mb_trail_table[s[q - k]] < k) ++k;
    if (k > back) {
      *pos = q;
      return true;
    }
  }
  if (q - p > SYNC_LOOK_BACK) {
    // A character that begins before a run of max_trail bytes that are no lead bytes ends inside
    // the run, and the run's bytes are characters of one byte: the position after the run is a
    // character start. Look for the last such run shortly before q and walk on from there; no
    // character before it can be cut off by `len`, which lies beyond q.
    const std::size_t need = plan.max_trail;
    std::size_t run = 0;
    for (std::size_t i = q; i > q - SYNC_LOOK_BACK; --i) {
      if (mb_trail_table[s[i - 1]] != 0) {
        run = 0;
        continue;
      }
      if (++run == need) {
        p = i - 1 + need;
        break;
      }
    }
  }
  while (p < q) {
    if (plan.leads_high) {
      // Bytes below 0x80 are one-byte characters here: skip them eight at a time.
      while (q - p >= 8 && all_low(s + p)) p += 8;
      if (p >= q) break;
    }
    const std::size_t t = mb_trail_table[s[p]];
    if (t != 0 && p + t >= len) {
      *pos = p;
      return false;
    }
    p += 1 + t;
  }
  *pos = p;
  return true;
}

}  // namespace varn
