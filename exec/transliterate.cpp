// transliterate: `y` in place for ASCII and for every one-byte character whose target is one byte,
// through a scratch buffer with binary search over the multi-byte pairs for the rest, and the plain
// character-by-character loop the fast path must agree with. Tests:
// tests/exec/transliterate_test.cpp.
#include "exec/transliterate.h"

#include <cstdint>

#include "exec/line_buffer.h"
#include "exec/workspace.h"
#include "script/program_model.h"
#include "support/checked_memory.h"

namespace varn {
namespace {

// The new text of a multi-byte `y`: set up with capacity 50 at the first such `y` that needs it,
// emptied at the start of each, then exchanged with the pattern space; owned here and kept for the
// run.
LineBuffer y_output{};

// Appends the encoding of `code` to y_output.
void append_code(CharCode code) {
  if (y_output.capacity - y_output.used < MB_MAX_CHAR_BYTES)
    line_reserve(y_output, MB_MAX_CHAR_BYTES);
  unsigned char* end = mb_store(y_output.bytes + y_output.used, code);
  y_output.used = static_cast<std::size_t>(end - y_output.bytes);
}

// Single-byte targets come first in `codes`; the pairs follow from this index.
constexpr std::size_t SINGLE_BYTE_CODES = 256;

// A byte map entry that is not a byte: the byte is a lead byte, or a one-byte character whose
// target takes more than one byte. Such a character goes through the general path.
constexpr std::uint16_t NOT_IN_PLACE = 256;

// What `y` makes of each byte that stands alone as a character, in the set in force: the one byte
// it becomes, or NOT_IN_PLACE.
struct ByteMap {
  std::uint16_t to[256];
};

// A byte map kept for one command's table in one character set (see transliterate).
struct CachedMap {
  const TransTable* table;
  CtypeKind ctype;
  ByteMap map;
};

// The maps made so far in this run, and the one used last; owned here, grown by doubling.
CachedMap* cached_maps = nullptr;
std::size_t cached_count = 0;
std::size_t cached_capacity = 0;
std::size_t last_used = 0;

CharCode mapped_code(const CharCode* codes, std::size_t pair_count, CharCode c) {
  if (c < SINGLE_BYTE_CODES) return codes[c];
  // The first pair whose source is greater than c; the one before it may be c itself.
  const CharCode* pairs = codes + SINGLE_BYTE_CODES;
  std::size_t low = 0;
  std::size_t high = pair_count;
  while (low < high) {
    std::size_t mid = low + (high - low) / 2;
    if (pairs[2 * mid] > c) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  if (low > 0 && pairs[2 * (low - 1)] == c) return pairs[2 * (low - 1) + 1];
  return c;
}

// A byte that is not a lead byte is one character whose code is the byte itself (mb_fetch). It
// stays in place when its code is unchanged, or when mb_store writes its target as one byte.
void build_byte_map(const CharCode* codes, ByteMap& map) {
  for (unsigned b = 0; b < 256; ++b) {
    map.to[b] = NOT_IN_PLACE;
    if (mb_trail_table[b] != 0) continue;
    CharCode target = codes[b];
    if (target == b) {
      map.to[b] = static_cast<std::uint16_t>(b);
      continue;
    }
    unsigned char encoded[MB_MAX_CHAR_BYTES];
    if (mb_store(encoded, target) == encoded + 1) map.to[b] = encoded[0];
  }
}

const ByteMap& map_for(const TransTable& table) {
  if (last_used < cached_count && cached_maps[last_used].table == &table &&
      cached_maps[last_used].ctype == current_ctype) {
    return cached_maps[last_used].map;
  }
  for (std::size_t i = 0; i < cached_count; ++i) {
    if (cached_maps[i].table == &table && cached_maps[i].ctype == current_ctype) {
      last_used = i;
      return cached_maps[i].map;
    }
  }
  if (cached_count == cached_capacity) {
    cached_capacity = cached_capacity == 0 ? 4 : 2 * cached_capacity;
    cached_maps =
        static_cast<CachedMap*>(realloc_checked(cached_maps, cached_capacity * sizeof(CachedMap)));
  }
  CachedMap& entry = cached_maps[cached_count];
  entry.table = &table;
  entry.ctype = current_ctype;
  build_byte_map(table.codes, entry.map);
  last_used = cached_count++;
  return entry.map;
}

// The multi-byte `y` with the byte map: one-byte characters that stay one byte are rewritten in
// place and count as unchanged text; only the rest is decoded. While nothing else is met the
// pattern space is rewritten in place and the scratch buffer is not touched.
void transliterate_mapped(const ByteMap& map, const CharCode* codes, std::size_t pair_count) {
  LineBuffer& p = pattern_space;
  unsigned char* bytes = p.bytes;
  std::size_t used = p.used;
  std::size_t pos = 0;
  for (; pos < used; ++pos) {
    std::uint16_t to = map.to[bytes[pos]];
    if (to == NOT_IN_PLACE) break;
    bytes[pos] = static_cast<unsigned char>(to);
  }
  if (pos == used) return;
  if (y_output.bytes == nullptr) line_setup(y_output, 50);
  y_output.used = 0;
  std::size_t run = 0;  // start of the bytes not yet copied, already in their final form
  while (pos < used) {
    std::uint16_t to = map.to[bytes[pos]];
    if (to != NOT_IN_PLACE) {
      bytes[pos++] = static_cast<unsigned char>(to);
      continue;
    }
    std::size_t length = mb_char_length(bytes[pos]);
    // A last character cut off by the end of the text is left as it is; nothing beyond the
    // pattern space is read.
    if (length > used - pos) break;
    CharCode c = mb_fetch(bytes + pos, nullptr);
    CharCode target = mapped_code(codes, pair_count, c);
    if (target != c) {
      line_add_bytes(y_output, bytes + run, pos - run);
      append_code(target);
      run = pos + length;
    }
    pos += length;
  }
  if (run == 0) return;  // every change was made in place
  line_add_bytes(y_output, bytes + run, used - run);
  y_output.has_newline = p.has_newline;
  swap_lines(y_output, p);
}

void transliterate_ascii(const CharCode* codes) {
  LineBuffer& p = pattern_space;
  for (std::size_t i = 0; i < p.used; ++i)
    p.bytes[i] = static_cast<unsigned char>(codes[p.bytes[i]]);
}

}  // namespace

void transliterate(const TransTable& table) {
  if (current_ctype == ASCII) {
    transliterate_ascii(table.codes);
    return;
  }
  transliterate_mapped(map_for(table), table.codes, table.pair_count);
}

void transliterate_codes(const CharCode* codes, std::size_t pair_count) {
  if (current_ctype == ASCII) {
    transliterate_ascii(codes);
    return;
  }
  ByteMap map;
  build_byte_map(codes, map);
  transliterate_mapped(map, codes, pair_count);
}

void transliterate_codes_plain(const CharCode* codes, std::size_t pair_count) {
  LineBuffer& p = pattern_space;
  if (current_ctype == ASCII) {
    transliterate_ascii(codes);
    return;
  }
  if (y_output.bytes == nullptr) line_setup(y_output, 50);
  y_output.used = 0;
  std::size_t run = 0;  // start of the unmapped bytes not yet copied
  std::size_t pos = 0;
  while (pos < p.used) {
    std::size_t length = mb_char_length(p.bytes[pos]);
    if (length > p.used - pos) break;
    CharCode c = mb_fetch(p.bytes + pos, nullptr);
    CharCode target = mapped_code(codes, pair_count, c);
    if (target != c) {
      line_add_bytes(y_output, p.bytes + run, pos - run);
      append_code(target);
      run = pos + length;
    }
    pos += length;
  }
  line_add_bytes(y_output, p.bytes + run, p.used - run);
  y_output.has_newline = p.has_newline;
  swap_lines(y_output, p);
}

void forget_transliteration_maps() {
  cached_count = 0;
  last_used = 0;
}

}  // namespace varn
