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
  std::size_t capacity;  // bytes of storage from `bytes` on
  // Bytes of storage before `bytes` that line_drop_front passed over: the allocation begins at
  // bytes - skipped. The next growth moves the text back to the allocation's start first.
  std::size_t skipped;
  bool has_newline;  // the text is a line whose terminating newline was removed
};

// Gives `line` fresh storage of `capacity` bytes: empty, cursor null, has_newline true.
// Fails only through the checked allocator (fatal).
void line_setup(LineBuffer& line, std::size_t capacity);

// Frees the storage of `line` (which may have none) and leaves it empty, without storage.
void line_release(LineBuffer& line);

// Makes room for at least `n` more bytes. Called only when capacity - used < n. The bytes that
// line_drop_front passed over are taken back first (the text moves to the allocation's start);
// when they are not enough, the storage doubles, or takes exactly used + n when doubling is not
// enough. A size that cannot be represented, or memory that cannot be had, ends the run
// ("Couldn't re-allocate memory").
void line_reserve(LineBuffer& line, std::size_t n);

// Removes the first `n` bytes of the text (n <= used) by moving its start, without copying the
// rest: `D` on a pattern space that the next `N` appends to. The storage before the new start is
// taken back by the next growth, so a run of D and N moves each byte at most once per time the
// storage fills.
inline void line_drop_front(LineBuffer& line, std::size_t n) {
  line.bytes += n;
  line.skipped += n;
  line.capacity -= n;
  line.used -= n;
}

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
// that an address sees. Inline: every address test calls it.
inline void line_put_nul(LineBuffer& line) {
  if (line.capacity == line.used) line_reserve(line, 1);
  line.bytes[line.used] = 0;
}

// Makes `dst` a copy of `src`: bytes, used and has_newline. Grows `dst` to exactly src.used when
// it is too small.
void line_assign(const LineBuffer& src, LineBuffer& dst);

// Appends a newline byte and the text of `src` to `dst`; dst.has_newline becomes src.has_newline.
void line_join(const LineBuffer& src, LineBuffer& dst);

// Exchanges the two records field by field (storage included). Inline: `s` and `y` hand their
// new text to the pattern space this way once a line.
inline void swap_lines(LineBuffer& a, LineBuffer& b) {
  const LineBuffer t = a;
  a = b;
  b = t;
}

}  // namespace varn
