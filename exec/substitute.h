// The `s` command: search, replacement with the escapes \0-\9, & and quoted characters, the
// occurrence number and `g`, then the `w` and `p` flags. Tests: tests/exec/substitute_test.cpp.
#pragma once

#include <cstddef>

namespace varn {

struct SubstArgs;
struct Editor;

// Replaces the wanted matches of `args.regex` in the pattern space by the expanded replacement.
// Searches after the first start where the previous one left off but see the whole pattern space
// (so word edges and the buffer start are judged by the real neighbouring bytes); `^` matches only
// at the start of the pattern space. An empty match never splits a multi-byte character. When a
// substitution was made: the `w` stream receives the line, then standard output for `p`, and
// the editor's subst_done is set. Without a match nothing changes and nothing is written. A matcher
// that runs out of memory ends the run ("Memory exhausted").
void substitute(Editor& editor, const SubstArgs& args);

}  // namespace varn
