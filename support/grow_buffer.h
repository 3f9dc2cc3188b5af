// GrowBuffer: a byte buffer that the script compiler fills one character at a time. Starts at 50
// bytes and doubles while doubling covers the wanted size. Tests: tests/support/.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn {

struct GrowBuffer {
  std::size_t allocated;  // size of `data`; 50 at creation, never below `length`
  std::size_t length;     // bytes in use
  unsigned char* data;    // owned; not terminated
};

GrowBuffer* buffer_new();
// Pointer to the bytes; valid until the next append.
unsigned char* buffer_data(GrowBuffer* buffer);
std::size_t buffer_length(const GrowBuffer* buffer);
// Afterwards `allocated` is at least `wanted`.
void buffer_reserve(GrowBuffer* buffer, std::size_t wanted);
void buffer_append(GrowBuffer* buffer, const void* p, std::size_t n);
// Appends the encoding of `code` in the set in force; code -1 (end of script input) appends
// nothing.
void buffer_append_char(GrowBuffer* buffer, std::int32_t code);
void buffer_free(GrowBuffer* buffer);

}  // namespace varn
