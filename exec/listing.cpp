// The `l` listing: each byte or character of the text becomes a piece, pieces are laid out on
// output lines of at most 69 characters. The listing is gathered in one buffer, reused across
// calls, and written whenever it fills. Tests: tests/exec/listing_test.cpp.
#include "exec/listing.h"

#include <cstddef>

#include "charset/ctype.h"
#include "exec/editor.h"
#include "exec/line_buffer.h"
#include "exec/output.h"
#include "support/checked_io.h"

namespace varn {
namespace {

// Letters of the escapes for the bytes 7 to 13.
constexpr char ESCAPE_LETTERS[] = "abtnvfr";

bool is_plain(unsigned char b) {
  if (b >= 32 && b <= 126) return true;
  return current_ctype == SJIS && sjis_half_width_katakana(b);
}

// The listing is written in runs of about this many bytes: a listing takes up to six bytes per
// byte of the text (an octal escape on a line of its own), so gathering all of it would hold
// several times the pattern space.
constexpr std::size_t LISTING_RUN = 64 * 1024;

}  // namespace

void list_pattern_space(Editor& editor, const unsigned char* bytes, std::size_t count,
                        std::size_t line_length) {
  LineBuffer& listing = editor.listing;
  if (listing.bytes == nullptr) line_setup(listing, 256);
  listing.used = 0;
  std::size_t width = 0;
  std::size_t pos = 0;
  while (pos < count) {
    unsigned char b = bytes[pos];
    // The piece for this position and its width in characters.
    char piece[8];
    const unsigned char* piece_bytes = reinterpret_cast<unsigned char*>(piece);
    std::size_t piece_length;
    std::size_t w;
    std::size_t whole = 0;
    if (is_plain(b)) {
      piece[0] = static_cast<char>(b);
      piece[1] = '\\';
      piece_length = b == '\\' ? 2 : 1;
      w = piece_length;
      pos += 1;
    } else if ((whole = mb_whole_char_at(bytes, pos, count)) > 1) {
      // A well-formed multi-byte character is written as it is.
      piece_bytes = bytes + pos;
      piece_length = whole;
      w = 1;
      pos += whole;
    } else {
      piece[0] = '\\';
      if (b >= 7 && b <= 13) {
        piece[1] = ESCAPE_LETTERS[b - 7];
        piece_length = 2;
      } else {
        // Three octal digits, as "%03o" gives, without a formatted print per byte.
        piece[1] = static_cast<char>('0' + (b >> 6));
        piece[2] = static_cast<char>('0' + ((b >> 3) & 7));
        piece[3] = static_cast<char>('0' + (b & 7));
        piece_length = 4;
      }
      w = piece_length;
      pos += 1;
    }
    // A listing line breaks before a piece that would bring it to `line_length` characters, so
    // that at most line_length - 1 stand before the closing backslash; a line always takes its
    // first piece, however wide, and a length of 0 or 1 (no room beside the backslash) never
    // breaks.
    if (line_length > 1 && width > 0 && width + w >= line_length) {
      line_add_bytes(listing, "\\\n", 2);
      width = 0;
    }
    line_add_bytes(listing, piece_bytes, piece_length);
    width += w;
    if (listing.used >= LISTING_RUN) {
      edit_raw(editor, listing.bytes, listing.used);
      listing.used = 0;
    }
  }
  line_add_bytes(listing, "$\n", 2);
  edit_raw(editor, listing.bytes, listing.used);
}

}  // namespace varn
