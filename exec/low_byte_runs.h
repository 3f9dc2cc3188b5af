// Rewriting runs of bytes below 0x80 through a short list of byte replacements, 16 bytes at a time
// where the processor allows it: the ASCII runs of `y` and of a one-byte `s///g`. Implemented in
// exec/low_byte_runs.cpp; tests: tests/exec/transliterate_test.cpp, tests/exec/substitute_test.cpp.
#pragma once

#include <cstddef>

namespace varn {

// Most replacements one call applies.
constexpr std::size_t LOW_RUN_MAX_PAIRS = 16;

// Starting at `pos`, takes blocks of 16 bytes of `bytes` while one lies before `end` and holds no
// byte of 0x80 or above, and in each replaces every byte equal to from[i] by to[i] (i < `count`,
// at most LOW_RUN_MAX_PAIRS; the from[] bytes are distinct and below 0x80, so every byte is
// compared with its original value). Returns the position of the first byte not taken: `pos`
// itself where the processor has no 16-byte compare, which leaves the bytes to the caller's loop.
std::size_t replace_in_low_runs(unsigned char* bytes, std::size_t pos, std::size_t end,
                                const unsigned char* from, const unsigned char* to,
                                std::size_t count);

}  // namespace varn
