// GrowBuffer: a byte buffer that doubles while doubling covers the wanted size, else grows to the
// exact size. Sizes are size_t and the doubling never wraps. Tests:
// tests/support/grow_buffer_test.cpp.
#include "support/grow_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "charset/ctype.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"
#include "support/fault_injection.h"

namespace varn {

namespace {

// A new buffer's size: room for most command texts and labels without a resize.
constexpr std::size_t INITIAL_SIZE = 50;

// Makes room for `n` more bytes after the `length` in use.
void reserve_more(GrowBuffer* buffer, std::size_t n) {
  if (buffer->allocated - buffer->length >= n) return;
  // A size that cannot be counted cannot be allocated either.
  if (n > SIZE_MAX - buffer->length) fatal_error(FK_NO_MEMORY_TO_GROW);
  buffer_reserve(buffer, buffer->length + n);
}

}  // namespace

GrowBuffer* buffer_new() {
  GrowBuffer* buffer = static_cast<GrowBuffer*>(alloc_checked(sizeof(GrowBuffer)));
  buffer->data = static_cast<unsigned char*>(alloc_checked(INITIAL_SIZE));
  buffer->allocated = INITIAL_SIZE;
  buffer->length = 0;
  return buffer;
}

unsigned char* buffer_data(GrowBuffer* buffer) {
  return buffer->data;
}

std::size_t buffer_length(const GrowBuffer* buffer) {
  return buffer->length;
}

void buffer_reserve(GrowBuffer* buffer, std::size_t wanted) {
  if (wanted <= buffer->allocated) return;
  // Double while doubling covers the wanted size, so a text of n bytes costs about log2(n / 50)
  // resizes. A failed doubling is not reported: the exact size is tried instead.
  if (buffer->allocated <= SIZE_MAX / 2) {
    std::size_t doubled = buffer->allocated * 2;
    if (wanted < doubled && !fault_due(FAULT_BUFFER_DOUBLING)) {
      void* resized = std::realloc(buffer->data, doubled);
      if (resized != nullptr) {
        buffer->data = static_cast<unsigned char*>(resized);
        buffer->allocated = doubled;
        return;
      }
    }
  }
  buffer->data = static_cast<unsigned char*>(realloc_checked(buffer->data, wanted));
  buffer->allocated = wanted;
}

void buffer_append(GrowBuffer* buffer, const void* p, std::size_t n) {
  reserve_more(buffer, n);
  if (n != 0) std::memcpy(buffer->data + buffer->length, p, n);
  buffer->length += n;
}

void buffer_append_char(GrowBuffer* buffer, std::int32_t code) {
  if (code == -1) return;  // the script reader's end of input
  reserve_more(buffer, MB_MAX_CHAR_BYTES);
  unsigned char* start = buffer->data + buffer->length;
  unsigned char* end = mb_store(start, static_cast<CharCode>(code));
  // The bytes mb_store wrote. For every code that mb_fetch produces this is one plus the trail
  // count of the first byte; for any other code (0x82 in SJIS, say) the table would count bytes
  // that were never written.
  buffer->length += static_cast<std::size_t>(end - start);
}

void buffer_free(GrowBuffer* buffer) {
  if (buffer == nullptr) return;
  free_checked(buffer->data);
  free_checked(buffer);
}

}  // namespace varn
