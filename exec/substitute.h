// The `s` command: search, replacement with the escapes \0-\9, & and quoted characters, the
// occurrence number and `g`, then the `w` and `p` flags. Tests: tests/exec/substitute_test.cpp.
#pragma once

#include <cstddef>

namespace varn {

struct SubstArgs;
struct Editor;
struct SearchPlan;

// Replaces the wanted matches of `args.regex` in the pattern space by the expanded replacement.
// Searches after the first start where the previous one left off but see the whole pattern space
// (so word edges and the buffer start are judged by the real neighbouring bytes); `^` matches only
// at the start of the pattern space. An empty match never splits a multi-byte character. When a
// substitution was made: the `w` stream receives the line, then standard output for `p`, and
// the editor's subst_done is set. Without a match nothing changes and nothing is written. A matcher
// that runs out of memory ends the run ("Memory exhausted").
void substitute(Editor& editor, const SubstArgs& args);

// A global `s` of one byte below 0x80 by another (neither a newline) with no escape, no fold,
// and none of the w, p and e flags ("s/x/y/g"): what substitute_in_lines needs. False for any
// other `s`.
struct ByteSubstitution {
  const SearchPlan* plan;
  unsigned char from;
  unsigned char to;
};
bool substitutes_one_byte(const SubstArgs& args, ByteSubstitution* out);

// Whether `substitute` replaces every occurrence of the literal that is the expression of `args`
// by a fixed text without its search loop (s/表/票/g): then it reads and clears the pattern space's
// key place (Editor::key_hit) at every call.
bool substitutes_literal(const SubstArgs& args);

// Applies such an `s` to the `n` bytes at `bytes`, whole lines each ending with a newline and
// none holding a NUL, in place: the bytes substitute gives for each line.
void substitute_in_lines(const ByteSubstitution& sub, unsigned char* bytes, std::size_t n);

}  // namespace varn
