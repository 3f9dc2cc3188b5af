// The backtracking matcher: does a compiled pattern match the subject beginning exactly at a
// given position, and where did its groups match? Longest match at that position (POSIX rule).
// Relies on regex/program_format.h and regex/failure_stack.h. Tests: tests/regex/match_*.cpp.
#pragma once

#include <cstddef>

#include "charset/ctype.h"
#include "regex/matcher_state.h"
#include "regex/regex_types.h"

namespace varn {

// Result of match_at when working storage could not be obtained.
constexpr std::ptrdiff_t MATCH_NO_MEMORY = -2;

// Matches `pattern` against the `len` bytes at `subject`, beginning exactly at `start`; the bytes
// before `start` are real context for the anchors and word tests. Returns the length of the
// longest match there (0 or more), -1 when there is none (also for `start` > `len`), or
// MATCH_NO_MEMORY. Reads the program, syntax_bits (SYN_DOT_NEWLINE, SYN_DOT_NOT_NUL),
// case_fold_table, re_nsub and the pattern_flags PF_NOT_AT_LINE_START, PF_NOT_AT_LINE_END and
// PF_NEWLINE_IS_LINE_EDGE. Writes the program in place (each OP_MAYBE_POP_JUMP is decided once
// and overwritten; interval counts live in the program). On a match fills `registers` (when not
// null): pair 0 the match, pair r group r, -1/-1 for groups not taken and pairs beyond re_nsub.
// `ws` supplies the working storage and keeps it for later calls; nothing else is allocated.
// With `goal` ANY the caller wants only to know whether a match exists there (an address): the
// first path that reaches the end of the program ends the attempt, and the length returned is
// that path's, not always the longest; whether it is -1 is the same as under LONGEST.
enum class MatchGoal { LONGEST, ANY };
std::ptrdiff_t match_at(const PatternBuffer& pattern, const unsigned char* subject, std::size_t len,
                        std::size_t start, MatchRegisters* registers, MatchWorkspace* ws,
                        MatchGoal goal = MatchGoal::LONGEST);

// Whether character code `code` is matched by an OP_CHARSET or OP_CHARSET_NOT (`opcode`) whose
// operand bytes start at `operand`. Codes below the bitmap limit are looked up in the bitmap;
// others in the range list, and outside UTF8 a multi-byte code whose low byte is a newline or NUL
// is never a member (before the negation of OP_CHARSET_NOT).
#ifdef VARN_TEST_HOOKS
// Test-only: when not 0, a match_at call without a visited set (the plain backtracker, or a
// program with back references) that executes more instructions than this gives up with
// MATCH_NO_MEMORY, so that tests can bound the backtracking.
extern std::size_t match_step_limit_for_test;
// Test-only: the instructions left to all such calls together, counted down by each (SIZE_MAX,
// the default, is no limit in practice); at 0 every such call gives up with MATCH_NO_MEMORY, so
// that a test can bound a whole run of the plain backtracker and tell when it was cut short.
extern std::size_t match_step_budget_for_test;
#endif

bool charset_contains(CharCode code, unsigned opcode, const unsigned char* operand);

// Whether the `n` bytes at `a` equal those at `b` under the 256-byte case-fold `table`: single
// bytes are compared folded, a multi-byte character of the set in force exactly and whole (a
// character reaching past `n` bytes makes them unequal).
bool folded_equal(const unsigned char* a, const unsigned char* b, std::size_t n,
                  const unsigned char* table);

}  // namespace varn
