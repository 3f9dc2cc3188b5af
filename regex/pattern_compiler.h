// The pattern compiler: one pass over a pattern, producing the byte program of
// regex/program_format.h, plus the word-character table the matcher reads.
// Tests: tests/regex/compile_program_test.cpp, compile_errors_test.cpp, compile_limits_test.cpp.
#pragma once

#include <array>
#include <cstddef>

#include "regex/regex_types.h"

namespace varn {

// Compiles the `len` bytes at `pattern` (in the character set in force; no terminator needed)
// under `syntax` into `buf`.
//
// On entry the caller (regcomp) has set buf->case_fold_table (256 bytes or null),
// buf->program and buf->program_capacity (null and 0 for a fresh record; an existing buffer is
// reused), and the pattern_flags bits it owns (PF_NO_POSITIONS, PF_NEWLINE_IS_LINE_EDGE); the
// syntax already reflects REG_NEWLINE. The compiler sets syntax_bits = syntax, program_length,
// re_nsub, and clears PF_FIRST_BYTE_MAP_VALID, PF_NOT_AT_LINE_START and PF_NOT_AT_LINE_END;
// other fields and bits are left alone.
//
// The program buffer comes from std::malloc / std::realloc, starts at 32 bytes, doubles and never
// exceeds MAX_PROGRAM_SIZE; it stays with `buf` (release it with std::free) also after a failure.
// Returns REG_SUCCESS, or the first error met: REG_ESPACE when memory runs out, REG_ETOOBIG when
// the program would pass MAX_PROGRAM_SIZE or a jump, count or inner-group count would not fit its
// field, REG_ECLOSEPAREN for a lone group close (regcomp reports it as REG_EPAREN), and the
// pattern errors 4-11, 13, 14. After a failure the program is unfinished and must not be matched.
int compile_pattern(const unsigned char* pattern, std::size_t len, SyntaxBits syntax,
                    PatternBuffer* buf);

// 1 for the 63 word bytes 'A'-'Z', 'a'-'z', '0'-'9' and '_', 0 for every other byte: a constant
// table that the matcher and the search plan read.
constexpr std::array<unsigned char, 256> make_word_syntax_table() {
  std::array<unsigned char, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    const bool word =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    table[c] = word ? 1 : 0;
  }
  return table;
}
inline constexpr std::array<unsigned char, 256> word_syntax_table = make_word_syntax_table();

}  // namespace varn
