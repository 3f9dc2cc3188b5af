// find_bytes over memmem and find_last_byte over memrchr, or over memchr and memcmp and a loop on
// Windows, whose C library lacks both.
// Tests: tests/platform/memory_search_test.cpp.
#ifndef _WIN32
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1  // memmem, memrchr
#endif
#endif

#include "platform/memory_search.h"

#include <string.h>

namespace varn {

#ifdef _WIN32
const unsigned char* find_bytes(const unsigned char* text, std::size_t len,
                                const unsigned char* needle, std::size_t needle_len) {
  if (needle_len == 0) return text;
  if (needle_len > len) return nullptr;
  // Each candidate start is a place of the first byte, found by memchr; the rest is compared.
  const unsigned char* end = text + (len - needle_len) + 1;  // one past the last possible start
  const unsigned char* p = text;
  while (p < end) {
    const void* hit = memchr(p, needle[0], static_cast<std::size_t>(end - p));
    if (hit == nullptr) return nullptr;
    p = static_cast<const unsigned char*>(hit);
    if (memcmp(p + 1, needle + 1, needle_len - 1) == 0) return p;
    ++p;
  }
  return nullptr;
}

const unsigned char* find_last_byte(const unsigned char* text, std::size_t len, unsigned char b) {
  while (len > 0) {
    if (text[--len] == b) return text + len;
  }
  return nullptr;
}
#else
const unsigned char* find_bytes(const unsigned char* text, std::size_t len,
                                const unsigned char* needle, std::size_t needle_len) {
  return static_cast<const unsigned char*>(memmem(text, len, needle, needle_len));
}

const unsigned char* find_last_byte(const unsigned char* text, std::size_t len, unsigned char b) {
  return static_cast<const unsigned char*>(memrchr(text, b, len));
}
#endif

}  // namespace varn
