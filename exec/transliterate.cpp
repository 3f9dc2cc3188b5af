// transliterate: `y` in place for every one-byte character whose target is one byte (through the
// byte map kept in the command's table), through a scratch buffer with binary search over the
// multi-byte pairs for the rest. Tests: tests/exec/transliterate_test.cpp, which holds the plain
// reading the fast path must agree with.
#include "exec/transliterate.h"

#include <cstdint>
#include <cstring>

#include "exec/editor.h"
#include "exec/line_buffer.h"
#include "exec/low_byte_runs.h"
#include "script/program_model.h"
#include "support/checked_memory.h"

namespace varn {
namespace {

// The new text of a multi-byte `y` is built in the editor's y_output: set up with capacity 50 at
// the first such `y` that needs it, emptied at the start of each, then exchanged with the pattern
// space.

// Appends the encoding of `code` to y_output.
void append_code(LineBuffer& y_output, CharCode code) {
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

// TransTable::in_place_count when the low bytes cannot be rewritten by replace_in_low_runs.
constexpr std::uint8_t NO_LOW_RUNS = LOW_RUN_MAX_PAIRS + 1;

// Whether the 8 bytes at `p` are all below 0x80: the cheap test before the block test.
bool eight_low_bytes(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return (w & 0x8080808080808080ULL) == 0;
}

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

// The byte map of `table` under the set in force. A byte that is not a lead byte is one character
// whose code is the byte itself (mb_fetch). It stays in place when its code is unchanged, or when
// mb_store writes its target as one byte; in ASCII every byte becomes the low 8 bits of its entry.
// The bytes below 0x80 that change are listed for replace_in_low_runs when they are few, all stay
// one byte and no byte below 0x80 is a lead byte (then a block of such bytes is whole characters).
void build_byte_map(TransTable& table) {
  const CharCode* codes = table.codes;
  for (unsigned b = 0; b < 256; ++b) {
    table.byte_map[b] = NOT_IN_PLACE;
    if (current_ctype == ASCII) {
      table.byte_map[b] = static_cast<std::uint16_t>(codes[b] & 0xFF);
      continue;
    }
    if (mb_trail_table[b] != 0) continue;
    CharCode target = codes[b];
    if (target == b) {
      table.byte_map[b] = static_cast<std::uint16_t>(b);
      continue;
    }
    unsigned char encoded[MB_MAX_CHAR_BYTES];
    if (mb_store(encoded, target) == encoded + 1) table.byte_map[b] = encoded[0];
  }
  std::uint8_t count = 0;
  for (unsigned b = 0; b < 0x80 && count != NO_LOW_RUNS; ++b) {
    const std::uint16_t to = table.byte_map[b];
    if (to == b) continue;
    if (to == NOT_IN_PLACE || count == LOW_RUN_MAX_PAIRS) {
      count = NO_LOW_RUNS;
      break;
    }
    table.in_place_from[count] = static_cast<unsigned char>(b);
    table.in_place_to[count] = static_cast<unsigned char>(to);
    ++count;
  }
  table.in_place_count = count;
  table.map_ready = true;
  table.map_ctype = current_ctype;
}

// `y` with the byte map: one-byte characters that stay one byte are rewritten in place and count
// as unchanged text (blocks of bytes below 0x80 16 at a time when the map lists them); only the
// rest is decoded. While nothing else is met the pattern space is rewritten in place and the
// scratch buffer is not touched.
void transliterate_mapped(Editor& editor, const TransTable& table) {
  LineBuffer& y_output = editor.y_output;
  const std::uint16_t* map = table.byte_map;
  const bool low_runs = table.in_place_count != NO_LOW_RUNS;
  LineBuffer& p = editor.pattern_space;
  unsigned char* bytes = p.bytes;
  const std::size_t used = p.used;
  std::size_t pos = 0;
  std::size_t run = 0;   // start of the bytes not yet copied, already in their final form
  bool copying = false;  // y_output holds the text before `run`
  // Up to the first character that is not rewritten in place (often the whole line): blocks of
  // bytes below 0x80 16 at a time where the map lists them, the other bytes one at a time. Past
  // that character, text with several-byte characters mixed in would pay for block tests that
  // fail, so the rest goes byte by byte.
  for (;;) {
    if (low_runs && used - pos >= 16 && eight_low_bytes(bytes + pos)) {
      pos = replace_in_low_runs(bytes, pos, used, table.in_place_from, table.in_place_to,
                                table.in_place_count);
    }
    const std::size_t stop = used - pos > 16 ? pos + 16 : used;
    std::uint16_t to = 0;
    while (pos < stop && (to = map[bytes[pos]]) != NOT_IN_PLACE) {
      bytes[pos++] = static_cast<unsigned char>(to);
    }
    if (pos == used) return;
    if (pos < stop) break;
  }
  while (pos < used) {
    const std::uint16_t to = map[bytes[pos]];
    if (to != NOT_IN_PLACE) {
      bytes[pos++] = static_cast<unsigned char>(to);
      continue;
    }
    const std::size_t length = mb_char_length(bytes[pos]);
    // A last character cut off by the end of the text is left as it is; nothing beyond the
    // pattern space is read.
    if (length > used - pos) break;
    const CharCode c = mb_fetch(bytes + pos, nullptr);
    const CharCode target = mapped_code(table.codes, table.pair_count, c);
    if (target != c) {
      if (!copying) {
        if (y_output.bytes == nullptr) line_setup(y_output, 50);
        y_output.used = 0;
        copying = true;
      }
      line_add_bytes(y_output, bytes + run, pos - run);
      append_code(y_output, target);
      run = pos + length;
    }
    pos += length;
  }
  if (!copying) return;  // every change was made in place
  line_add_bytes(y_output, bytes + run, used - run);
  y_output.has_newline = p.has_newline;
  swap_lines(y_output, p);
}

}  // namespace

bool transliterates_lines(TransTable& table) {
  prepare_transliteration(table);
  if (current_ctype == UTF8 || table.pair_count != 0) return false;
  if (table.byte_map[static_cast<unsigned char>('\n')] != '\n') return false;
  for (unsigned b = 0; b < 256; ++b) {
    const std::uint16_t to = table.byte_map[b];
    if (mb_trail_table[b] != 0) continue;  // a lead byte: no source of several bytes is mapped
    if (to == NOT_IN_PLACE || (to == '\n' && b != '\n')) return false;
  }
  return true;
}

void transliterate_lines(const TransTable& table, unsigned char* bytes, std::size_t n) {
  const std::uint16_t* map = table.byte_map;
  const bool low_runs = table.in_place_count != NO_LOW_RUNS;
  std::size_t pos = 0;  // always a character start: lines begin at one
  while (pos < n) {
    // A block of bytes below 0x80 is whole characters; a newline in it maps to itself.
    if (low_runs && n - pos >= 16 && eight_low_bytes(bytes + pos)) {
      pos = replace_in_low_runs(bytes, pos, n, table.in_place_from, table.in_place_to,
                                table.in_place_count);
    }
    const std::size_t stop = n - pos > 16 ? pos + 16 : n;
    while (pos < stop) {
      const std::size_t trail = mb_trail_table[bytes[pos]];
      if (trail == 0) {
        bytes[pos] = static_cast<unsigned char>(map[bytes[pos]]);
        pos += 1;
        continue;
      }
      // A character of several bytes, which the table leaves as it is. One cut off by the end of
      // its line is left with the rest of that line, as transliterate leaves it.
      std::size_t k = 1;
      while (k <= trail && pos + k < n && bytes[pos + k] != '\n') ++k;
      pos += k <= trail ? k : 1 + trail;
    }
  }
}

void prepare_transliteration(TransTable& table) {
  if (!table.map_ready || table.map_ctype != current_ctype) build_byte_map(table);
}

void transliterate(Editor& editor, TransTable& table) {
  prepare_transliteration(table);
  transliterate_mapped(editor, table);
}

void transliterate_codes(Editor& editor, const CharCode* codes, std::size_t pair_count) {
  TransTable table;
  table.codes = const_cast<CharCode*>(codes);  // read only
  table.pair_count = pair_count;
  table.map_ready = false;
  transliterate(editor, table);
}

}  // namespace varn
