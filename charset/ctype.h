// The character set in force and the operations on one multi-byte character: decode, encode, count.
// Four constant trail-length tables, one per set; nothing here allocates or validates.
// Tests: tests/charset/.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn {

// The character sets. The values are those of the `-W ctype=` selection.
enum CtypeKind : std::uint16_t { ASCII = 0, EUC = 1, SJIS = 2, UTF8 = 3 };

// A character code: the bytes big-endian (lead byte most significant) in ASCII, EUC and SJIS;
// the code point in UTF8.
using CharCode = std::uint32_t;

// The set in force (ASCII before any selection) and its 256-entry trail-length table: entry b is
// the number of bytes that follow a character whose first byte is b. A lead byte has a nonzero
// entry.
extern CtypeKind current_ctype;
extern const std::uint8_t* mb_trail_table;

// Selects set `kind` (0..3) and its table; any other value changes nothing.
void ctype_select(unsigned kind);

// The trail-length table of `kind` (0..3), whatever set is in force; any other kind gives the
// ASCII table.
const std::uint8_t* ctype_trail_table(CtypeKind kind);

// The most bytes one character takes in any set: a UTF8 lead byte announces at most five more.
// Room for one character held or encoded (mb_store).
constexpr std::size_t MB_MAX_CHAR_BYTES = 6;

// Length in bytes of the character whose first byte is `b`, in the set in force.
inline std::size_t mb_char_length(unsigned char b) {
  return 1u + mb_trail_table[b];
}

// What one character is inside a text of `len` bytes, in the set in force: the length of the
// character at s[pos] (pos < len). A byte that is no lead byte is a character of 1 byte; a lead
// byte with all its trailing bytes before `len`, none of them a newline or a NUL, starts one of
// mb_char_length bytes. A lead byte whose trailing bytes are cut by the end of the text or hold a
// newline or a NUL is no character: 0. The matcher, the searches and the listing all follow this.
inline std::size_t mb_whole_char_at(const unsigned char* s, std::size_t pos, std::size_t len) {
  const std::size_t trail = mb_trail_table[s[pos]];
  if (trail == 0) return 1;
  if (trail > len - pos - 1) return 0;
  for (std::size_t k = 1; k <= trail; ++k) {
    if (s[pos + k] == '\n' || s[pos + k] == '\0') return 0;
  }
  return trail + 1;
}

// Where the run of whole characters that begins at s[pos] (a character start) ends within `end`:
// the first position from `pos` at which mb_whole_char_at(s, q, end) is 0, or `end`. The same as
// stepping mb_whole_char_at, but a text without newline or NUL is mostly decided from its last
// bytes, since only the character cut off by `end` can then fail to be whole.
std::size_t mb_whole_run_end(const unsigned char* s, std::size_t pos, std::size_t end);

// Whether `b` is a one-byte half-width katakana of SJIS (A0..DF, a single byte that is no ASCII),
// whatever set is in force.
inline bool sjis_half_width_katakana(unsigned char b) {
  return b >= 0xA0 && b <= 0xDF;
}

// Decodes the character at `p`; all mb_char_length(*p) bytes must be readable. Stores the pointer
// just past the character through `next` when it is not null.
CharCode mb_fetch(const unsigned char* p, const unsigned char** next);

// Encodes `code` at `p` (room for MB_MAX_CHAR_BYTES bytes: UTF8 codes take up to 6) and returns the
// pointer past the last byte.
unsigned char* mb_store(unsigned char* p, CharCode code);

// Number of characters that end within the first `n` bytes at `p`.
std::size_t mb_char_count(const unsigned char* p, std::size_t n);

}  // namespace varn
