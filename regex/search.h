// The search: tries the matcher at successive character starts of a subject, never inside a
// multi-byte character, and reports where the first match begins. Tests: tests/regex/search_*.cpp.
#pragma once

#include <cstddef>

#include "regex/matcher_state.h"
#include "regex/regex_types.h"
#include "regex/search_plan.h"

namespace varn {

// Tries match_at at `start` and at every following character start up to `start` + `range`
// (clipped to `len`), stepping over the trailing bytes of multi-byte characters; a character cut
// off by the end of the range stops the search after the attempt at its lead byte. A program
// that begins with OP_BUF_BEGIN is tried at position 0 only. Returns the position where the first
// match begins, -1 when there is none (also for `start` > `len`), or MATCH_NO_MEMORY (-2) when
// the matcher could not obtain working storage. `registers` (may be null) receive the match.
std::ptrdiff_t search_pattern(const PatternBuffer& pattern, const unsigned char* subject,
                              std::size_t len, std::size_t start, std::size_t range,
                              MatchRegisters* registers, MatchWorkspace* ws);

// The same search as search_pattern from `start` to `len`, with the same result and registers,
// skipping what `plan` (built for `pattern` under the set in force) proves cannot match: a text
// without the required literal, positions whose byte cannot begin a match or where the prefix
// literal does not follow, and every position but 0 of an anchored pattern. A literal-only
// pattern and a set run are matched without the interpreter. Positions are still character starts
// found by stepping from `start`, and every position it tries is one search_pattern would try.
std::ptrdiff_t search_planned(const SearchPlan& plan, const PatternBuffer& pattern,
                              const unsigned char* subject, std::size_t len, std::size_t start,
                              MatchRegisters* registers, MatchWorkspace* ws);

#ifdef VARN_TEST_HOOKS
// Test-only: when true, regexec and regexec_at use search_pattern alone and build no plan, so
// that tests can compare both searches.
extern bool regex_plain_search;
#endif

// The working storage the entry points lend to the search: one per thread, kept between calls
// so that searching allocates nothing once warm, released when the thread ends. It holds no
// result of an earlier call (every match attempt re-initialises what it reads).
MatchWorkspace* search_workspace();

}  // namespace varn
