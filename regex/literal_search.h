// Byte scans of the planned search: candidate positions by first byte or literal (memchr,
// find_bytes, or a folded comparison), the OP_EXACT_N test without the interpreter, and the walk
// along character starts. Implemented in regex/literal_search.cpp; tests:
// tests/regex/differential_search_test.cpp, tests/regex/folded_literal_test.cpp.
#pragma once

#include <cstddef>

#include "regex/search_plan.h"

namespace varn {

// Result of the finders when nothing was found.
constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);

// The first position p in `from`..`len` - 1 whose byte is in plan.first_byte, or NOT_FOUND.
std::size_t find_first_byte(const SearchPlan& plan, const unsigned char* s, std::size_t from,
                            std::size_t len);

// The first position p >= `from` at which the `n` bytes of `lit` (n >= 1) lie before `len`
// and equal those of `s` (each pair compared through `fold` when it is not null), or NOT_FOUND.
// Under a fold table this finds a superset of where OP_EXACT_N with that literal matches.
// Without a table, and under the table regcomp builds, by the block search of literal_scan.h;
// under any other table by find_literal_each_byte. The table is judged by its bytes unless it is
// the one literal_table_for returns, which is known by its address.
std::size_t find_literal(const unsigned char* s, std::size_t from, std::size_t len,
                         const unsigned char* lit, std::size_t n, const unsigned char* fold);

// Which comparison the fold table `fold` (null, or 256 bytes) asks for: FOLD_NONE for null,
// FOLD_ASCII when it maps every byte as regcomp's table does, else FOLD_TABLE.
LiteralFold literal_fold_for(const unsigned char* fold);

// The table to hand find_literal for the fold table `fold`, judged once so that the searches do
// not compare tables: null for null; for a table that literal_fold_for finds to be regcomp's, the
// engine's own copy of it, which find_literal knows by its address; any other table itself.
const unsigned char* literal_table_for(const unsigned char* fold);

// find_literal under the fold table `fold` (not null), each position and each byte compared
// through the table in turn: the reference the block search must agree with.
std::size_t find_literal_each_byte(const unsigned char* s, std::size_t from, std::size_t len,
                                   const unsigned char* lit, std::size_t n,
                                   const unsigned char* fold);

// Whether OP_EXACT_N with the `n` bytes of `lit` matches `s` at `d` (of `len` bytes), by the
// matcher's rule: bytes as they are without `fold`; with it, single bytes folded and each
// multi-byte character of the set in force exactly and whole.
bool exact_matches_at(const unsigned char* lit, std::size_t n, const unsigned char* fold,
                      const unsigned char* s, std::size_t d, std::size_t len);

// The length of the character at `d` (of `len` bytes) when the OP_CHARSET or OP_CHARSET_NOT
// (`op`) whose operand is at `operand` takes it, by the matcher's rule (a single byte folded
// through `fold` when it is not null; a multi-byte character whole, never when it is cut off by
// `len` or its trailing bytes hold a newline or NUL); 0 when it does not.
std::size_t charset_step(unsigned op, const unsigned char* operand, const unsigned char* fold,
                         const unsigned char* s, std::size_t d, std::size_t len);

// Moves the character start `*pos` forward over whole characters until it is at or past `q`
// (`*pos` <= `q` < `len`). Returns false, leaving `*pos` at it, when it meets a character cut
// off by `len` before reaching `q` (the search tries no position after such a character).
bool walk_to(const SearchPlan& plan, const unsigned char* s, std::size_t len, std::size_t* pos,
             std::size_t q);

}  // namespace varn
