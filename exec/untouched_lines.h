// Lines a one-command script leaves as they are, passed straight from the read buffer: the whole
// block is searched for a literal that every match of the script's expression holds, and the
// complete lines before the first line that holds it are written (or dropped under -n) without
// the cycle. Implemented in exec/untouched_lines.cpp; tests: tests/e2e/cases_perf.py,
// tests/e2e/cases_folded_filter.py, tests/e2e/folded_filter_differential.py.
#pragma once

#include <cstddef>
#include <cstdio>

#include "exec/editor.h"
#include "exec/substitute.h"
#include "regex/literal_scan.h"

namespace varn {

struct CommandBlock;
struct SearchPlan;
struct TransTable;

// Which lines a script leaves as they are: every line (no key), or the lines without a literal
// from the search plan of the script's expression.
struct UntouchedLineFilter {
  bool active;             // false when the script has no filter
  bool printed;            // the script itself writes each such line once (-n p), even under -n
  const SearchPlan* plan;  // the expression's plan; null when every line is untouched
  // The key as scan_for_literal searches it, when that is how it is searched (key_scan.plain);
  // else key_len is 0, and a key is there when key_scan.n is not.
  const unsigned char* key;
  std::size_t key_len;
  bool key_starts_match;  // every match begins with `key`, so a hit must lie at a character start
  // The script is one `s` whose expression is the key alone: pass_untouched_lines records the
  // first hit of the line where it stops, for the substitution (Editor::key_hit_line).
  bool hit_for_s;
  // `key` (and `also`) prepared for the block search: compared as they are, or, when the
  // expression folds case by regcomp's table, with ASCII letters in either case and every other
  // byte as it is (a superset of where the matcher's comparison succeeds).
  PreparedLiteral key_scan;
  // A second literal every match holds (the plan's other one), or none: a line that holds the key
  // but not this is untouched too, and the block search goes on past it.
  const unsigned char* also;
  std::size_t also_len;
  PreparedLiteral also_scan;
  // A script that is one `y` whose table maps whole lines in one pass (transliterate_lines): the
  // lines passed are to be mapped through it first (map_passed_lines). Null otherwise.
  const TransTable* y_table;
  // A script that is one `s` for which substitutes_one_byte holds: the lines passed (none holds a
  // NUL) are to be rewritten by substitute_in_lines first.
  bool s_byte_active;
  ByteSubstitution s_byte;
};

// Sets `filter` up for `program`: every line when the script is empty, is one `p` without an
// address under -n (filter->printed), is one `y` without an address whose table maps lines in
// one pass (filter->y_table), or one `s/x/y/g` without an address (filter->s_byte; then the lines
// up to the first that holds a NUL); the lines without the key when the script is one command
// that does nothing to a line its expression does not match (`d` or `p` with one
// regular-expression address, not negated, or `s` without an address) and the plan of that
// expression names a literal (no newline in it; under a fold table, only regcomp's) that every
// match holds. Otherwise
// filter->active is false. The line numbers are not counted for the lines passed, which such a
// script never reads.
void untouched_filter_for(CommandBlock& program, UntouchedLineFilter* filter);

// The length of the complete lines at the start of the `len` bytes at `bytes` (which begin a
// line) before the first line that holds the key (at a character start when the key begins every
// match) and the second literal if there is one, or of all the complete lines when the filter has
// no key; 0 when it is not active.
std::size_t untouched_prefix(const UntouchedLineFilter& filter, const unsigned char* bytes,
                             std::size_t len);

// Maps the `n` bytes of lines at `bytes` that untouched_prefix passed through filter.y_table or
// filter.s_byte, if it has one, in place.
void map_passed_lines(const UntouchedLineFilter& filter, unsigned char* bytes, std::size_t n);

// Takes from the read buffer of `editor` the complete lines before the first one that holds the
// key (at a character start when the key begins every match), maps them through the filter's `y`
// table if it has one, and writes them to `out` when `write` is set. With filter.hit_for_s, records
// the key's first place at a character start in that line (editor.key_hit_line), where the
// search of the `s` would find it. Does nothing when the filter is empty, no block is being read,
// or the stream is a terminal.
void pass_untouched_lines(const UntouchedLineFilter& filter, Editor& editor, bool write,
                          std::FILE* out);

}  // namespace varn
