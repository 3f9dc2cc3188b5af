// The search loop over character starts and the per-thread working storage it reuses.
// Tests: tests/regex/search_*.cpp.
#include "regex/search.h"

#include <cstdlib>

#include "platform/thread_exit.h"
#include "regex/literal_search.h"
#include "regex/matcher.h"
#include "regex/matcher_memo.h"
#include "regex/program_format.h"

namespace varn {

#ifdef VARN_TEST_HOOKS
bool regex_plain_search = false;
#endif

namespace {

// The registers of a match of `n` bytes at `pos` found without the interpreter, as the
// matcher's success step writes them for a pattern without groups.
void literal_registers(MatchRegisters* registers, std::size_t pos, std::size_t n) {
  if (registers == nullptr || registers->count == 0) return;
  registers->starts[0] = static_cast<std::ptrdiff_t>(pos);
  registers->ends[0] = static_cast<std::ptrdiff_t>(pos + n);
  for (std::size_t r = 1; r < registers->count; ++r) {
    registers->starts[r] = UNSET_POSITION;
    registers->ends[r] = UNSET_POSITION;
  }
}

// Keeps the visited set of one search in force while it lives: every state a start position
// explored without a match leads to no match from a later start either, so the set is shared
// by all the start positions of the search.
struct SearchMemo {
  MatchWorkspace* ws;
  bool begun = false;
  explicit SearchMemo(MatchWorkspace* w) : ws(w) {}
  SearchMemo(const SearchMemo&) = delete;
  SearchMemo& operator=(const SearchMemo&) = delete;
  // Called before the first match attempt of the search; a search that makes none costs nothing.
  void begin(const PatternBuffer& pattern, std::size_t len) {
    begun = true;
#ifdef VARN_TEST_HOOKS
    if (regex_plain_search) return;
#endif
    if (ws->memo == nullptr) ws->memo = new MemoSet;
    if (memo_plain_program(ws->memo, pattern.program, pattern.program_length)) return;
    memo_begin_search(ws->memo, pattern.program, pattern.program_length, len);
  }
  ~SearchMemo() {
    if (begun && ws->memo != nullptr) memo_end_search(ws->memo);
  }
};

// Releases a thread's workspace when the thread ends (platform/thread_exit.h says why this is no
// thread_local object with a destructor).
void release_workspace(void* object) {
  auto* ws = static_cast<MatchWorkspace*>(object);
  workspace_release(ws);
  std::free(ws);
}

// What a match attempt must find: without registers to fill the caller asks only whether there
// is a match (an address), which the first path to the end of the program answers. The plain
// search keeps looking for the longest, so that tests compare the two.
MatchGoal goal_for(const MatchRegisters* registers) {
#ifdef VARN_TEST_HOOKS
  if (regex_plain_search) return MatchGoal::LONGEST;
#endif
  return registers == nullptr ? MatchGoal::ANY : MatchGoal::LONGEST;
}

}  // namespace

MatchWorkspace* search_workspace() {
  // The workspace record lives on the heap, so that its release never reads freed thread storage.
  // Should the heap refuse its few bytes, the thread works in storage of its own, which keeps what
  // it grows until the process ends.
  thread_local MatchWorkspace* ws = nullptr;
  thread_local MatchWorkspace fallback = empty_workspace();
  if (ws == nullptr) {
    auto* made = static_cast<MatchWorkspace*>(std::malloc(sizeof(MatchWorkspace)));
    if (made == nullptr) return &fallback;
    *made = empty_workspace();
    release_at_thread_exit(made, release_workspace);
    ws = made;
  }
  return ws;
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
  SearchMemo memo(ws);
  memo.begin(pattern, len);
  const MatchGoal goal = goal_for(registers);
  for (;;) {
    const std::ptrdiff_t r = match_at(pattern, subject, len, start, registers, ws, goal);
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

std::ptrdiff_t search_planned(const SearchPlan& plan, const PatternBuffer& pattern,
                              const unsigned char* subject, std::size_t len, std::size_t start,
                              MatchRegisters* registers, MatchWorkspace* ws) {
  if (start > len) return -1;
  if (plan.anchored) {
    if (start > 0) return -1;
    // A line that must repeat its first part ("^\(.*\)\n\1$") is decided by its length.
    if (plan.halves.found) return match_halves(plan.halves, pattern, subject, len, registers);
  }
  // The literals are searched through the plan's table, judged when the plan was built.
  const unsigned char* fold = pattern.case_fold_table;
  if (plan.required_len != 0 && find_literal(subject, start, len, plan.required, plan.required_len,
                                             plan.literal_table) == NOT_FOUND) {
    return -1;
  }
  std::size_t pos = start;  // always a character start reached by stepping from `start`
  SearchMemo memo(ws);
  for (;;) {
    if (!plan.can_match_empty) {
      const std::size_t q = plan.prefix_len != 0 ? find_literal(subject, pos, len, plan.prefix,
                                                                plan.prefix_len, plan.literal_table)
                                                 : find_first_byte(plan, subject, pos, len);
      if (q == NOT_FOUND) return -1;
      if (q > pos) {
        if (!walk_to(plan, subject, len, &pos, q)) return -1;
        if (pos != q) continue;  // q lies inside a character: look on from the next start
      }
    }
    if (plan.anchored && pos > 0) return -1;
    if (plan.set_run) {
      const unsigned char* prog = pattern.program;
      std::size_t d =
          pos + charset_step(prog[plan.set_first], charset_operand(prog, plan.set_first), fold,
                             subject, pos, len);
      if (d > pos) {
        const unsigned loop_op = prog[plan.set_loop];
        const unsigned char* loop_set = charset_operand(prog, plan.set_loop);
        for (std::size_t n; (n = charset_step(loop_op, loop_set, fold, subject, d, len)) != 0;) {
          d += n;
        }
        literal_registers(registers, pos, d - pos);
        return static_cast<std::ptrdiff_t>(pos);
      }
    } else if (plan.literal_only) {
      if (plan.prefix_hit_matches ||
          exact_matches_at(plan.prefix, plan.prefix_len, fold, subject, pos, len)) {
        literal_registers(registers, pos, plan.prefix_len);
        return static_cast<std::ptrdiff_t>(pos);
      }
    } else {
      if (!memo.begun) memo.begin(pattern, len);
      const std::ptrdiff_t r =
          match_at(pattern, subject, len, pos, registers, ws, goal_for(registers));
      if (r >= 0) return static_cast<std::ptrdiff_t>(pos);
      if (r == MATCH_NO_MEMORY) return MATCH_NO_MEMORY;
    }
    // The step of search_pattern: over the whole character, and no further than one cut off
    // by the end.
    if (pos == len) return -1;
    const std::size_t trail = mb_trail_table[subject[pos]];
    if (trail != 0 && len - pos <= trail) return -1;
    pos += 1 + trail;
  }
}

}  // namespace varn
