// The LineBuffer operations: setup, growth by doubling, appending, copying, joining and swapping.
// Relies on the checked allocator. Tests: tests/exec/line_buffer_test.cpp.
#include "exec/line_buffer.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "support/checked_memory.h"
#include "support/fatal_error.h"

namespace varn {

void line_setup(LineBuffer& line, std::size_t capacity) {
  line.bytes = static_cast<unsigned char*>(alloc_checked(capacity));
  line.cursor = nullptr;
  line.used = 0;
  line.capacity = capacity;
  line.has_newline = true;
}

void line_reserve(LineBuffer& line, std::size_t n) {
  // A length that would wrap size_t cannot be held anyway; it is treated as exhausted memory
  // rather than silently truncated.
  if (n > SIZE_MAX - line.used) fatal_error(FK_NO_MEMORY_TO_GROW);
  std::size_t capacity = line.capacity > SIZE_MAX / 2 ? SIZE_MAX : 2 * line.capacity;
  if (capacity - line.used < n || capacity < line.used) capacity = line.used + n;
  line.bytes = static_cast<unsigned char*>(realloc_checked(line.bytes, capacity));
  line.capacity = capacity;
}

void line_put_nul(LineBuffer& line) {
  if (line.capacity == line.used) line_reserve(line, 1);
  line.bytes[line.used] = 0;
}

void line_assign(const LineBuffer& src, LineBuffer& dst) {
  if (dst.capacity < src.used) {
    dst.bytes = static_cast<unsigned char*>(realloc_checked(dst.bytes, src.used));
    dst.capacity = src.used;
  }
  if (src.used > 0) std::memcpy(dst.bytes, src.bytes, src.used);
  dst.used = src.used;
  dst.has_newline = src.has_newline;
}

void line_join(const LineBuffer& src, LineBuffer& dst) {
  line_add_byte(dst, '\n');
  line_add_bytes(dst, src.bytes, src.used);
  dst.has_newline = src.has_newline;
}

void swap_lines(LineBuffer& a, LineBuffer& b) {
  std::swap(a, b);
}

}  // namespace varn
