// transliterate: `y` in place for ASCII, and through a scratch buffer with binary search over the
// multi-byte pairs for EUC, SJIS and UTF8. Runs of unmapped characters are copied as they are.
// Tests: tests/exec/transliterate_test.cpp.
#include "exec/transliterate.h"

#include "exec/line_buffer.h"
#include "exec/workspace.h"
#include "script/program_model.h"

namespace varn {
namespace {

// The new text of a multi-byte `y`: set up with capacity 50 at the first such `y`, emptied at the
// start of each, then exchanged with the pattern space; owned here and kept for the run.
LineBuffer y_output{};

// The longest encoding mb_store writes (UTF8).
constexpr std::size_t MAX_CHAR_BYTES = 6;

// Single-byte targets come first in `codes`; the pairs follow from this index.
constexpr std::size_t SINGLE_BYTE_CODES = 256;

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

}  // namespace

void transliterate(const TransTable& table) {
  transliterate_codes(table.codes, table.pair_count);
}

void transliterate_codes(const CharCode* codes, std::size_t pair_count) {
  LineBuffer& p = pattern_space;
  if (current_ctype == ASCII) {
    for (std::size_t i = 0; i < p.used; ++i)
      p.bytes[i] = static_cast<unsigned char>(codes[p.bytes[i]]);
    return;
  }
  if (y_output.bytes == nullptr) line_setup(y_output, 50);
  y_output.used = 0;
  std::size_t run = 0;  // start of the unmapped bytes not yet copied
  std::size_t pos = 0;
  while (pos < p.used) {
    std::size_t length = mb_char_length(p.bytes[pos]);
    // A last character cut off by the end of the text is left as it is; nothing beyond the
    // pattern space is read.
    if (length > p.used - pos) break;
    CharCode c = mb_fetch(p.bytes + pos, nullptr);
    CharCode target = mapped_code(codes, pair_count, c);
    if (target != c) {
      line_add_bytes(y_output, p.bytes + run, pos - run);
      if (y_output.capacity - y_output.used < MAX_CHAR_BYTES)
        line_reserve(y_output, MAX_CHAR_BYTES);
      unsigned char* end = mb_store(y_output.bytes + y_output.used, target);
      y_output.used = static_cast<std::size_t>(end - y_output.bytes);
      run = pos + length;
    }
    pos += length;
  }
  line_add_bytes(y_output, p.bytes + run, p.used - run);
  y_output.has_newline = p.has_newline;
  swap_lines(y_output, p);
}

}  // namespace varn
