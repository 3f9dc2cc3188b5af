// The search: tries the matcher at successive character starts of a subject, never inside a
// multi-byte character, and reports where the first match begins. Tests: tests/regex/search_*.cpp.
#pragma once

#include <cstddef>

#include "regex/matcher_state.h"
#include "regex/regex_types.h"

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

// The working storage the entry points lend to the search: one per thread, kept between calls
// so that searching allocates nothing once warm, released when the thread ends. It holds no
// result of an earlier call (every match attempt re-initialises what it reads).
MatchWorkspace* search_workspace();

}  // namespace varn
