// The search plan of a compiled pattern: what its byte program says about where a match can
// begin (first-byte set, anchoring) and what every match must contain (a required literal),
// worked out once so that the search skips positions and texts that cannot match.
// Tests: tests/regex/search_plan_test.cpp, tests/regex/differential_search_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "charset/ctype.h"
#include "regex/matcher_halves.h"
#include "regex/regex_types.h"

namespace varn {

// How a plan's literals are compared with the text, decided from the pattern's fold table once,
// when the plan is built.
enum LiteralFold : unsigned char {
  FOLD_NONE,   // no table: bytes as they are
  FOLD_ASCII,  // the table regcomp builds: 'A'-'Z' and 'a'-'z' either case, every other byte itself
  FOLD_TABLE,  // any other table: each byte through it
};

// Longest literal a plan keeps (prefix or required literal); longer runs are cut to their first
// bytes, which is still a sound filter. 255 bytes: one OP_EXACT_N.
constexpr std::size_t PLAN_LITERAL_MAX = 255;

// What the analysis of one program found. Every statement is a necessary condition of a match
// by the matcher under the character set `ctype`; when `ctype` is not the set in force the plan
// says nothing and the plain search must be used.
struct SearchPlan {
  // Byte b is 1 when a match may begin at a position whose byte is b. Meaningful only when
  // `can_match_empty` is false. First, so that PatternBuffer::first_byte_map points at it.
  unsigned char first_byte[256];
  CtypeKind ctype;
  // Facts about the trail-length table of `ctype`: it has no lead byte at all, or its lead
  // bytes are all 0x80 or above (then a run of bytes below 0x80 is a run of characters).
  bool no_lead_bytes;
  bool leads_high;
  // Every lead byte has exactly one trailing byte (Shift_JIS): then whether a position is a
  // character start follows from the bytes just before it (see walk_to).
  bool leads_two_bytes;
  // The most trailing bytes any lead byte has: after that many bytes in a row that are no lead
  // bytes, the next position is a character start whatever came before (see walk_to).
  std::size_t max_trail;
  // Some match may consume nothing (then every position, the end included, is a candidate).
  bool can_match_empty;
  // A match can begin only at offset 0 ("^" without REG_NEWLINE, or "\`", on every path).
  bool anchored;
  // The program is nothing but OP_EXACT_N instructions: a match is `prefix` itself (folded as
  // OP_EXACT_N folds), found without the interpreter. `prefix_len` is then the whole literal.
  bool literal_only;
  // The program is a set, then a loop over one set to the program end ("[0-9][0-9]*"), without
  // groups: a match is one character of the first set and the longest run of the second, found
  // without the interpreter. The sets' instructions are at `set_first` and `set_loop`.
  bool set_run;
  std::size_t set_first;
  std::size_t set_loop;
  // The program is "^\(X*\)L\1$" (regex/matcher_halves.h): a match is decided by lengths,
  // without the interpreter.
  HalvesShape halves;
  // Count of bytes b with first_byte[b] set, and the lowest such byte (for memchr); when they
  // are all the bytes from first_byte_low to first_byte_high, first_byte_range is set.
  std::size_t first_byte_count;
  unsigned char first_byte_low;
  unsigned char first_byte_high;
  bool first_byte_range;
  // Every match begins with these bytes (compared folded under the pattern's fold table).
  std::size_t prefix_len;
  unsigned char prefix[PLAN_LITERAL_MAX];
  // Every match contains these bytes somewhere (compared folded likewise).
  std::size_t required_len;
  unsigned char required[PLAN_LITERAL_MAX];
  // How the pattern's fold table compares prefix and required with the text (see LiteralFold),
  // and the table that find_literal is to be given for them (literal_table_for).
  LiteralFold literal_fold;
  const unsigned char* literal_table;
  // A place where find_literal (through literal_table) finds `prefix` at a character start is a
  // match of the prefix's OP_EXACT_N there, so a literal-only search need not compare it again:
  // without a fold table; or under regcomp's, when the prefix is all bytes below 0x80 and no
  // capital letter, and every lead byte is 0x80 or above (the text's bytes there are then
  // characters of one byte, each the prefix's own or its other case).
  bool prefix_hit_matches;
};

// Analyses the program of `pattern` under the character set in force and returns the plan in
// `*plan`. Reads the program, its length, syntax_bits, case_fold_table and pattern_flags
// (PF_NEWLINE_IS_LINE_EDGE); writes nothing else. Loop jumps already rewritten by the matcher
// and interval counts in any state give the same plan. A program the analysis cannot walk (an
// unknown opcode, a jump outside it) gives a plan that filters nothing.
void build_search_plan(const PatternBuffer& pattern, SearchPlan* plan);

// The plan of `pattern`, built on its first search and kept in the record (first_byte_map, which
// regfree releases; the flags are left alone). Null when no plan can be used: the storage could
// not be had, or the plan was built under another character set than the one in force.
// The record is written although the search receives it as const, like the program that the
// matcher rewrites: one compiled pattern must not be searched by two threads at once.
const SearchPlan* search_plan_for(const PatternBuffer& pattern);

}  // namespace varn
