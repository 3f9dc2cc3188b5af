// The LineBuffer operations: setup, release, growth by doubling, appending, copying, joining and
// swapping.
// Relies on the checked allocator. Tests: tests/exec/line_buffer_test.cpp.
#include "exec/line_buffer.h"

#include <cstdint>
#include <cstring>

#include "support/checked_memory.h"
#include "support/fatal_error.h"

namespace varn {

void line_setup(LineBuffer& line, std::size_t capacity) {
  line.bytes = static_cast<unsigned char*>(alloc_checked(capacity));
  line.cursor = nullptr;
  line.used = 0;
  line.capacity = capacity;
  line.skipped = 0;
  line.has_newline = true;
}

void line_release(LineBuffer& line) {
  if (line.bytes != nullptr) free_checked(line.bytes - line.skipped);
  line = LineBuffer{};
}

namespace {

// Gives back the storage that line_drop_front passed over, keeping the text.
void take_back_skipped(LineBuffer& line) {
  if (line.skipped == 0) return;
  unsigned char* origin = line.bytes - line.skipped;
  if (line.used > 0) std::memmove(origin, line.bytes, line.used);
  line.bytes = origin;
  line.capacity += line.skipped;
  line.skipped = 0;
}

}  // namespace

void line_reserve(LineBuffer& line, std::size_t n) {
  take_back_skipped(line);
  if (line.capacity - line.used >= n) return;
  // A length that would wrap size_t cannot be held anyway; it is treated as exhausted memory
  // rather than silently truncated.
  if (n > SIZE_MAX - line.used) fatal_error(FK_NO_MEMORY_TO_GROW);
  std::size_t capacity = line.capacity > SIZE_MAX / 2 ? SIZE_MAX : 2 * line.capacity;
  if (capacity - line.used < n || capacity < line.used) capacity = line.used + n;
  line.bytes = static_cast<unsigned char*>(realloc_checked(line.bytes, capacity));
  line.capacity = capacity;
}

void line_assign(const LineBuffer& src, LineBuffer& dst) {
  if (dst.capacity < src.used) {
    dst.used = 0;  // the old text is replaced: nothing to move back
    take_back_skipped(dst);
  }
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

}  // namespace varn
