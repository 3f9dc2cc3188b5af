// Lines a one-command script leaves as they are, passed straight from the read buffer: the whole
// block is searched for a literal that every match of the script's expression holds, and the
// complete lines before the first line that holds it are written (or dropped under -n) without
// the cycle. Implemented in exec/untouched_lines.cpp; tests: tests/e2e/cases_perf.py.
#pragma once

#include <cstddef>
#include <cstdio>

#include "exec/editor.h"

namespace varn {

struct CommandBlock;
struct SearchPlan;

// Which lines a script leaves as they are: every line (no key), or the lines without a literal
// from the search plan of the script's expression.
struct UntouchedLineFilter {
  bool active;             // false when the script has no filter
  bool printed;            // the script itself writes each such line once (-n p), even under -n
  const SearchPlan* plan;  // the expression's plan; null when every line is untouched
  const unsigned char* key;
  std::size_t key_len;
  bool key_starts_match;  // every match begins with `key`, so a hit must lie at a character start
};

// Sets `filter` up for `program`: every line when the script is empty, or is one `p` without an
// address under -n (filter->printed); the lines without the key when the script is one command
// that does nothing to a line its expression does not match (`d` or `p` with one
// regular-expression address, not negated, or `s` without an address) and the plan of that
// expression names a literal (no fold table, no newline in it) that every match holds. Otherwise
// filter->active is false. The line numbers are not counted for the lines passed, which such a
// script never reads.
void untouched_filter_for(CommandBlock& program, UntouchedLineFilter* filter);

// The length of the complete lines at the start of the `len` bytes at `bytes` (which begin a
// line) before the first line that holds the key (at a character start when the key begins every
// match), or of all the complete lines when the filter has no key; 0 when it is not active.
std::size_t untouched_prefix(const UntouchedLineFilter& filter, const unsigned char* bytes,
                             std::size_t len);

// Takes from the read buffer of `editor` the complete lines before the first one that holds the
// key (at a character start when the key begins every match), and writes them to `out` when
// `write` is set. Does nothing when the filter is empty, no block is being read, or the stream is
// a terminal.
void pass_untouched_lines(const UntouchedLineFilter& filter, Editor& editor, bool write,
                          std::FILE* out);

}  // namespace varn
