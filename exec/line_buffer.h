// LineBuffer, the executor's text record, and the operations that grow, fill, copy and join it.
// The pattern space, the hold space, the read buffer and the scratch texts of `s` and `y` are
// LineBuffers. Tests: tests/exec/line_buffer_test.cpp.
#pragma once

#include <cstddef>
#include <cstring>

namespace varn {

// A text of any length that fits in memory. The final newline of a line is never stored: it is
// flagged in `has_newline` and added back on output. Inner newlines (after N, G, H) are bytes.
// The record owns `bytes`; every LineBuffer of the executor lives until the process ends.
struct LineBuffer {
  unsigned char* bytes;  // owned storage; not NUL-terminated unless line_put_nul was called
  unsigned char*
      cursor;        // next unread byte; used only by the read buffer, null until the first read
  std::size_t used;  // bytes held (read buffer: bytes not yet consumed, counted from `cursor`)
  std::size_t capacity;  // size of `bytes`
  bool has_newline;      // the text is a line whose terminating newline was removed
};

// Gives `line` fresh storage of `capacity` bytes: empty, cursor null, has_newline true.
// Fails only through the checked allocator (fatal).
void line_setup(LineBuffer& line, std::size_t capacity);

// Grows the storage so that at least `n` more bytes fit: doubles the capacity, or takes exactly
// used + n when doubling is not enough. Called only when capacity - used < n. A size that cannot be
// represented, or memory that cannot be had, ends the run ("Couldn't re-allocate memory").
void line_reserve(LineBuffer& line, std::size_t n);

// Appends the `n` bytes at `p` (which must not point into `line`'s own storage when it grows).
// Inline: the reader and `s` call it for every run of bytes they copy.
inline void line_add_bytes(LineBuffer& line, const void* p, std::size_t n) {
  if (n == 0) return;
  if (line.capacity - line.used < n) line_reserve(line, n);
  std::memcpy(line.bytes + line.used, p, n);
  line.used += n;
}

// Appends one byte.
inline void line_add_byte(LineBuffer& line, unsigned char b) {
  if (line.capacity == line.used) line_reserve(line, 1);
  line.bytes[line.used++] = b;
}

// Stores a 0 byte just after the text (growing if needed); `used` is unchanged. The regular
// expression entry points take NUL-terminated subjects, so a 0 byte inside a line ends the text
// that an address sees.
void line_put_nul(LineBuffer& line);

// Makes `dst` a copy of `src`: bytes, used and has_newline. Grows `dst` to exactly src.used when
// it is too small.
void line_assign(const LineBuffer& src, LineBuffer& dst);

// Appends a newline byte and the text of `src` to `dst`; dst.has_newline becomes src.has_newline.
void line_join(const LineBuffer& src, LineBuffer& dst);

// Exchanges the two records field by field (storage included).
void swap_lines(LineBuffer& a, LineBuffer& b);

}  // namespace varn
