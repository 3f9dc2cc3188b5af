// The search loop over character starts and the per-thread working storage it reuses.
// Tests: tests/regex/search_*.cpp.
#include "regex/search.h"

#include "regex/matcher.h"
#include "regex/program_format.h"

namespace varn {

namespace {

// Releases the thread's workspace when the thread ends.
struct WorkspaceHolder {
  MatchWorkspace ws = empty_workspace();
  WorkspaceHolder() = default;
  WorkspaceHolder(const WorkspaceHolder&) = delete;
  WorkspaceHolder& operator=(const WorkspaceHolder&) = delete;
  ~WorkspaceHolder() { workspace_release(&ws); }
};

}  // namespace

MatchWorkspace* search_workspace() {
  thread_local WorkspaceHolder holder;
  return &holder.ws;
}

std::ptrdiff_t search_pattern(const PatternBuffer& pattern, const unsigned char* subject,
                              std::size_t len, std::size_t start, std::size_t range,
                              MatchRegisters* registers, MatchWorkspace* ws) {
  if (start > len) return -1;
  if (range > len - start) range = len - start;
  if (pattern.program_length > 0 && pattern.program[0] == OP_BUF_BEGIN && range > 0) {
    if (start > 0) return -1;
    range = 1;  // only position 0 can match; the attempt at 1 that may follow fails
  }
  for (;;) {
    const std::ptrdiff_t r = match_at(pattern, subject, len, start, registers, ws);
    if (r >= 0) return static_cast<std::ptrdiff_t>(start);
    if (r == MATCH_NO_MEMORY) return MATCH_NO_MEMORY;
    if (range == 0) return -1;
    const std::size_t trail = mb_trail_table[subject[start]];
    if (trail != 0) {
      if (range <= trail) return -1;  // the character is cut off by the end of the range
      range -= trail;
      start += trail;
    }
    range -= 1;
    start += 1;
  }
}

}  // namespace varn
