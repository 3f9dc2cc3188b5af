// scan_for_literal: the first occurrence of a byte string in a block, found by comparing the
// literal's first and last bytes at 16 positions at a time where the processor allows it.
// Implemented in regex/literal_scan.cpp; tests: tests/regex/literal_scan_test.cpp.
#pragma once

#include <cstddef>

namespace varn {

// The first position of the `n` bytes at `lit` in the `len` bytes at `s`, or null (also when `n`
// is 0 or greater than `len`). Bytes are compared as they are.
const unsigned char* scan_for_literal(const unsigned char* s, std::size_t len,
                                      const unsigned char* lit, std::size_t n);

}  // namespace varn
