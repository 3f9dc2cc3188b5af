// find_bytes: the first occurrence of one byte string in another (memmem where the C library has
// it, a memchr-driven stand-in where it has not); find_last_byte: the last occurrence of a byte
// (memrchr, or a loop). Tests: tests/platform/memory_search_test.cpp.
#pragma once

#include <cstddef>

namespace varn {

// The first place where the `needle_len` bytes of `needle` occur in the `len` bytes of `text`, or
// null. An empty needle is found at `text`.
const unsigned char* find_bytes(const unsigned char* text, std::size_t len,
                                const unsigned char* needle, std::size_t needle_len);

// The last place of byte `b` in the `len` bytes of `text`, or null.
const unsigned char* find_last_byte(const unsigned char* text, std::size_t len, unsigned char b);

}  // namespace varn
