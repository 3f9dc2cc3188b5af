// The backtracking matcher: interprets the byte program instruction by instruction, keeps the
// longest match found at the start position, rewrites loop jumps once, and fills the registers.
// Relies on regex/program_format.h, regex/failure_stack.h, regex/group_analysis.h.
// Tests: tests/regex/match_*.cpp.
#include "regex/matcher.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/memory_search.h"
#include "regex/failure_stack.h"
#include "regex/group_analysis.h"
#include "regex/literal_scan.h"
#include "regex/literal_search.h"
#include "regex/matcher_memo.h"
#include "regex/pattern_compiler.h"
#include "regex/program_format.h"
#include "regex/search.h"
#include "support/fatal_error.h"

namespace varn {

#ifdef VARN_TEST_HOOKS
std::size_t match_step_limit_for_test = 0;
std::size_t match_step_budget_for_test = SIZE_MAX;
#endif

namespace {

// Word bytes, from the table the compiler fills before any program exists.
bool is_word(unsigned char b) {
  return word_syntax_table[b] != 0;
}

// Whether two sorted lists of ranges share a code.
bool ranges_overlap(const unsigned char* a, std::size_t na, const unsigned char* b,
                    std::size_t nb) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < na && j < nb) {
    if (charset_range_end(a, i) < charset_range_start(b, j)) {
      ++i;
    } else if (charset_range_end(b, j) < charset_range_start(a, i)) {
      ++j;
    } else {
      return true;
    }
  }
  return false;
}

// Instructions that consume exactly one character on every pass, pushing nothing.
bool single_character_op(unsigned char op) {
  return opcode_has(op, OPP_CONSUMES);
}

// An interval count that is never used up: the value the compiler stores for an omitted upper
// bound (at the OP_JUMP_N, one less than the bound).
constexpr int UNBOUNDED_COUNT = REPEAT_MAX - 1;

enum class Outcome { RESUME, SUCCESS, NO_MATCH };

// The shortest sweep that SweepMemo keeps: a shorter one costs less than keeping it.
constexpr std::ptrdiff_t SWEEP_KEPT = 256;

// The last long sweep of a single-character loop in a match_at call (see Run::sweep_end_from):
// the body at `body` takes every byte from `from` up to `end` and not the byte at `end`. Until
// the first one `end` is -1 and the other two are not read; the empty constructor leaves them
// unwritten, so that a call that keeps no sweep pays one store for it.
struct SweepMemo {
  SweepMemo() {}
  std::ptrdiff_t end = -1;
  std::size_t body;
  std::ptrdiff_t from;
};

// What a dot takes of a text, with the values it reads copied out of the run, so that a loop
// over characters keeps them in registers.
struct DotStep {
  const unsigned char* s;
  std::size_t len;
  const std::uint8_t* trail;  // the trail-length table in force
  int stop_a;                 // bytes the dot refuses as one-byte characters, or -1 for none
  int stop_b;

  // The length of the character the dot takes at `pos`, or 0 when it takes none there: the end
  // of the text, a stopping byte, or a lead byte that is no whole character (mb_whole_char_at).
  // The fold table maps letters only, so the byte itself is tested, as the sweep does.
  [[gnu::always_inline]] std::size_t length_at(std::size_t pos) const {
    if (pos >= len) return 0;
    const unsigned char c = s[pos];
    if (trail[c] == 0) return c == stop_a || c == stop_b ? 0 : 1;
    return mb_whole_char_at(s, pos, len);
  }
};

// The state of one match_at call.
struct Run {
  const PatternBuffer& pattern;
  unsigned char* prog;
  std::size_t end;  // program length
  const unsigned char* s;
  std::ptrdiff_t len;
  std::ptrdiff_t start;
  MatchWorkspace* ws;
  std::size_t nsub;
  std::size_t saved_groups;  // groups with group instructions: 1..min(re_nsub, 255)
  const unsigned char* fold;
  bool newline_edge;
  bool skip_dead_points;  // leave out failure points that must fail at once
  MemoSet* memo;          // the visited set of the search, or null (the plain backtracker)
  bool any_match;         // the first path to the end of the program is the answer
  // Runs of dots and a committed ".*" step over characters in one loop (consume_dots,
  // committed_dot_loop); false for the plain search of the tests, which keeps one step each.
  bool fast_runs = false;

  std::ptrdiff_t d = 0;  // subject position
  std::size_t p = 0;     // program position
  std::uint32_t active_first = ACTIVE_EMPTY_FIRST;
  std::uint32_t active_last = ACTIVE_EMPTY_LAST;
  bool progress_marked = false;
  bool rewritten = false;  // the instruction at `p` was just rewritten: the state is not new
  std::size_t group_body_start = static_cast<std::size_t>(-1);
  bool best_recorded = false;
  std::ptrdiff_t best_end = 0;
  SweepMemo sweep_memo = SweepMemo();

  bool range_empty() const { return active_first > active_last; }
  unsigned char folded(unsigned char b) const { return fold != nullptr ? fold[b] : b; }
  std::size_t target(std::size_t at) const {
    return static_cast<std::size_t>(jump_target(prog, at));
  }

  bool push(std::ptrdiff_t resume_program, std::ptrdiff_t resume_subject,
            std::ptrdiff_t span_floor = NO_POSITION) {
    return fail_push(ws, saved_groups, active_first, active_last, resume_program, resume_subject,
                     span_floor);
  }

  // Writes an interval count of the program. While failure points are pending the old value
  // goes on the count trail, so that backtracking to them also restores the count: a count
  // left decremented by an abandoned path would make a later pass stop too early.
  bool set_count(std::size_t pos, int old_value, int value) {
    if (old_value == value) return true;
    if (!fail_stack_empty(&ws->stack) && !trail_record(&ws->trail, pos, old_value)) return false;
    write_offset16(prog + pos, value);
    return true;
  }

  // Every group of the active range has consumed input since the active set last changed.
  void mark_progress() {
    if (progress_marked) return;
    progress_marked = true;
    if (range_empty()) return;
    const std::uint32_t last = active_last <= nsub ? active_last : static_cast<std::uint32_t>(nsub);
    for (std::uint32_t r = active_first; r <= last; ++r) {
      ws->group_state[r].matched_since_start = true;
      ws->group_state[r].ever_matched = true;
    }
  }

  void restore_best() {
    d = best_end;
    for (std::size_t r = 1; r <= nsub; ++r) {
      ws->group_start[r] = ws->best_group_start[r];
      ws->group_end[r] = ws->best_group_end[r];
    }
  }

  // Pops failure points until one can be resumed; with none left, the best recorded match
  // (if any) is the result.
  template <bool kMemo, bool kSpans>
  Outcome backtrack() {
    for (;;) {
      PoppedPoint point;
      if (!fail_pop(ws, saved_groups, &point)) {
        if (!best_recorded) return Outcome::NO_MATCH;
        restore_best();
        return Outcome::SUCCESS;
      }
      trail_unwind(&ws->trail, point.trail_height, prog);
      if (point.resume_subject != NO_POSITION) d = point.resume_subject;
      active_first = point.active_first;
      active_last = point.active_last;
      progress_marked = false;
      if (point.resume_program == NO_POSITION) continue;
      const auto q = static_cast<std::size_t>(point.resume_program);
      if (kSpans && point.span_floor != NO_POSITION) {
        // One exit of a loop over single characters; the next lower one stays pending. Above
        // the floor the loop has consumed, as the point of that pass would have recorded.
        const std::ptrdiff_t next = exit_candidate(q, d - 1, point.span_floor);
        if (next >= point.span_floor) fail_repush(&ws->stack, saved_groups, next);
        if (d > point.span_floor) {
          mark_progress();
          progress_marked = false;
        }
      }
      // A resume at a loop's closing jump starts the loop's next pass from here; a pass that
      // consumed nothing is ended by the jump's empty-pass test, so this terminates.
      p = q;
      return Outcome::RESUME;
    }
  }

  // Whether the loop body from `body` up to the loop jump at `q` holds an instruction that may
  // push a failure point. Committing such a loop would discard the body's own choice (the
  // optional "a?" of "(aa?a)*", say) instead of the loop's, and lose longer matches.
  bool body_leaves_failure_points(std::size_t body, std::size_t q) const {
    for (std::size_t at = body; at < q;) {
      const std::size_t n = instruction_length(prog, end, at);
      if (n == 0) return true;
      if (opcode_has(prog[at], OPP_PUSHES_FAILURE)) return true;
      at += n;
    }
    return false;
  }

  // The loop-jump rewrite: may the OP_MAYBE_POP_JUMP at `q` drop the loop's failure point at
  // every pass? Only when nothing that follows the loop can begin with what its body begins
  // with, multi-byte members included; at the program end, only when the body itself pushes no
  // failure point.
  bool loop_may_commit(std::size_t q) const {
    const std::size_t body = target(q) + JUMP_LENGTH;
    std::size_t f = q + JUMP_LENGTH;
    for (;;) {
      if (f + GROUP_LENGTH <= end && (prog[f] == OP_GROUP_END || prog[f] == OP_GROUP_START)) {
        f += GROUP_LENGTH;
      } else if (f + 2 * JUMP_LENGTH < end && prog[f] == OP_DUMMY_FAIL_JUMP) {
        f += 2 * JUMP_LENGTH;  // the "+" opener: OP_DUMMY_FAIL_JUMP, then OP_ON_FAIL_JUMP
      } else {
        break;
      }
    }
    if (f >= end) return !body_leaves_failure_points(body, q);
    if (body >= end) return false;
    const unsigned char fop = prog[f];
    const unsigned char bop = prog[body];
    if (fop == OP_EXACT_N || (fop == OP_LINE_END && newline_edge)) {
      const unsigned char c = fop == OP_LINE_END ? '\n' : exact_text(prog, f)[0];
      if (bop == OP_EXACT_N) return exact_text(prog, body)[0] != c;
      if (bop == OP_CHARSET || bop == OP_CHARSET_NOT) {
        CharCode code = c;
        if (fop == OP_EXACT_N && mb_trail_table[c] != 0)
          code = mb_fetch(exact_text(prog, f), nullptr);
        return !charset_contains(code, bop, charset_operand(prog, body));
      }
      return false;
    }
    if (fop != OP_CHARSET) return false;
    const unsigned char* fset = charset_operand(prog, f);
    if (bop == OP_EXACT_N) {
      const unsigned char c = exact_text(prog, body)[0];
      const CharCode code = mb_trail_table[c] != 0 ? mb_fetch(exact_text(prog, body), nullptr) : c;
      return !charset_contains(code, OP_CHARSET, fset);
    }
    if (bop != OP_CHARSET && bop != OP_CHARSET_NOT) return false;
    const unsigned char* bset = charset_operand(prog, body);
    const std::size_t fn = charset_bitmap_length(fset);
    const std::size_t bn = charset_bitmap_length(bset);
    const unsigned char* fmap = charset_bitmap(fset);
    const unsigned char* bmap = charset_bitmap(bset);
    if (bop == OP_CHARSET_NOT) {
      // Every single-byte member of the following set must be excluded by the body's negated
      // set; a multi-byte member of the following set might be matched by both.
      if (charset_range_count(fset) != 0) return false;
      for (std::size_t i = 0; i < fn; ++i) {
        if (fmap[i] == 0) continue;
        if (i >= bn || (fmap[i] & ~bmap[i]) != 0) return false;
      }
      return true;
    }
    for (std::size_t i = 0; i < fn && i < bn; ++i) {
      if ((fmap[i] & bmap[i]) != 0) return false;
    }
    return !ranges_overlap(charset_ranges(fset), charset_range_count(fset), charset_ranges(bset),
                           charset_range_count(bset));
  }

  // Whether the loop jump at `at` closes a pass that consumed nothing. The jump's target, the
  // loop's `opener` (OP_ON_FAIL_JUMP of a "*" or "+" loop, OP_SUCCEED_N of an interval), pushed
  // a failure point that resumes after the loop; when the most recent such point of this path
  // holds the current position, another pass would begin where the last one began, so the loop
  // ends instead (`exit`: after the loop; `on_top`: that point is the topmost). Without this, a
  // body that can match empty and holds no group (the "x*\b" of "x*\b*") would loop for ever,
  // and an interval over nothing would run its remaining passes (up to 32766 of them, each
  // scanned again at every backtrack). Groups end such passes earlier, in OP_GROUP_END.
  bool empty_pass(std::size_t at, unsigned char opener, std::size_t* exit, bool* on_top) const {
    const std::ptrdiff_t t = jump_target(prog, at);
    if (t < 0 || static_cast<std::size_t>(t) >= at || prog[t] != opener) return false;
    const std::size_t after = target(static_cast<std::size_t>(t));
    std::ptrdiff_t resume_program = 0;
    std::ptrdiff_t resume_subject = 0;
    for (std::size_t k = 0;
         fail_peek(&ws->stack, saved_groups, k, &resume_program, &resume_subject); ++k) {
      if (resume_program != static_cast<std::ptrdiff_t>(after)) continue;
      if (resume_subject != d) return false;
      *exit = after;
      *on_top = k == 0;
      return true;
    }
    return false;
  }

  // Whether the failure point that the loop's OP_ON_FAIL_JUMP at `at` would push now must fail
  // at once when resumed, so that pushing it changes nothing but the stack's size. That holds
  // for the shape OP_ON_FAIL_JUMP -> after | B | OP_JUMP -> the OP_ON_FAIL_JUMP, where B is one
  // instruction that consumes a character on every pass and the loop was decided not to commit
  // (an OP_JUMP, so no OP_POP_FAIL_JUMP ever discards this loop's points), when the exit, past
  // group ends that are not followed by a jump (no empty-pass exit can apply), is an
  // OP_EXACT_N whose first character cannot be the one at `d`, or an OP_LINE_END that fails at
  // `d`. Resuming there would only fail back to the point below it, and the group registers,
  // active range and counts are all restored from that point. Since every pass consumes, the
  // empty-pass test of the loop's jump never finds a point of this loop at `d` either way.
  bool loop_exit_fails_here(std::size_t at) const {
    // The loop's exit follows its closing OP_JUMP: an OP_ON_FAIL_JUMP of an alternative or an
    // optional item fails this first test, before the body's length is worked out.
    const std::ptrdiff_t exit = jump_target(prog, at);
    if (exit < static_cast<std::ptrdiff_t>(at + 2 * JUMP_LENGTH) ||
        static_cast<std::size_t>(exit) > end || prog[exit - JUMP_LENGTH] != OP_JUMP) {
      return false;
    }
    const std::size_t body = at + JUMP_LENGTH;
    const std::size_t n = instruction_length(prog, end, body);
    if (n == 0) return false;
    if (!opcode_has(prog[body], OPP_CONSUMES)) return false;
    const std::size_t j = body + n;
    const std::size_t after = j + JUMP_LENGTH;
    if (after > end || prog[j] != OP_JUMP || target(j) != at || target(at) != after) return false;
    return exit_fails_at(after, d);
  }

  // Whether resuming at the loop exit `after` at position `pos` must fail at once: past group
  // ends that no loop jump follows, an OP_EXACT_N whose first character is not the one at `pos`,
  // or an OP_LINE_END that fails there.
  bool exit_fails_at(std::size_t after, std::ptrdiff_t pos) const {
    std::size_t f = after;
    while (f + GROUP_LENGTH <= end && prog[f] == OP_GROUP_END) {
      f += GROUP_LENGTH;
      if (f < end) {
        const unsigned char next = prog[f];
        if (closes_group_loop(next)) {
          return false;
        }
      }
    }
    if (f >= end) return false;
    if (prog[f] == OP_EXACT_N) {
      if (pos == len) return true;
      const unsigned char c = s[pos];
      const unsigned char first = exact_text(prog, f)[0];
      return (fold == nullptr || mb_trail_table[c] != 0) ? c != first : fold[c] != first;
    }
    if (prog[f] == OP_LINE_END) {
      if (pos == len) return (pattern.pattern_flags & PF_NOT_AT_LINE_END) != 0;
      return !(newline_edge && s[pos] == '\n');
    }
    return false;
  }

  // The highest position from `hi` down to `lo` at which resuming at the loop exit `after` does
  // not fail at once (what exit_fails_at tests, and for the other consuming instructions what
  // they test), or a position below `lo` when there is none. The positions are those of a span,
  // which holds one-byte characters only, so each is a character start and an exit that begins
  // with a literal is found by memrchr of its first byte and a compare of the rest instead of a
  // test per position; under a fold table, by the bytes that fold to its first byte.
  std::ptrdiff_t exit_candidate(std::size_t after, std::ptrdiff_t hi, std::ptrdiff_t lo) const {
    if (hi < lo) return hi;
    std::size_t f = after;
    while (f + GROUP_LENGTH <= end && prog[f] == OP_GROUP_END) {
      f += GROUP_LENGTH;
      if (f < end && closes_group_loop(prog[f])) return hi;
    }
    if (f >= end) return hi;
    unsigned char want = 0;
    if (prog[f] == OP_EXACT_N) {
      if (hi == len) --hi;  // no text left for the literal
      want = exact_text(prog, f)[0];
    } else if (prog[f] == OP_LINE_END) {
      if (hi == len) {
        if ((pattern.pattern_flags & PF_NOT_AT_LINE_END) == 0) return hi;
        --hi;
      }
      if (!newline_edge) return lo - 1;
      want = '\n';
    } else if (opcode_has(prog[f], OPP_CONSUMES)) {
      // A set, a word test or the dot: a look-up per position instead of an attempt. A lead
      // byte is left to the attempt, which takes the character whole or fails.
      if (hi == len) --hi;
      const unsigned char op = prog[f];
      const unsigned char* operand =
          op == OP_CHARSET || op == OP_CHARSET_NOT ? charset_operand(prog, f) : nullptr;
      const CharCode limit = charset_bitmap_limit(current_ctype);
      for (; hi >= lo; --hi) {
        const unsigned char c = s[hi];
        if (op == OP_WORD_CHAR || op == OP_NOT_WORD_CHAR) {
          if (is_word(c) == (op == OP_WORD_CHAR)) break;
        } else if (operand == nullptr || mb_trail_table[c] != 0) {
          break;  // the dot, or a character the attempt takes whole or refuses
        } else {
          const CharCode code = folded(c);
          if (code < limit ? charset_bitmap_has(operand, code) != (op == OP_CHARSET_NOT)
                           : charset_contains(code, op, operand)) {
            break;
          }
        }
      }
      return hi;
    } else {
      return hi;
    }
    if (hi < lo) return hi;
    if (prog[f] == OP_LINE_END) return rfind_byte(want, hi, lo);
    const std::size_t n = exact_length(prog, f);
    if (fold == nullptr && n == 1) return rfind_byte(want, hi, lo);
    if (fold == nullptr) {
      // OP_EXACT_N compares its bytes as they are: a place where the whole literal is not met
      // fails at once too, so only the places of the literal are exits.
      const unsigned char* lit = exact_text(prog, f);
      for (;;) {
        hi = rfind_byte(want, hi, lo);
        if (hi < lo ||
            (static_cast<std::size_t>(len - hi) >= n && std::memcmp(s + hi, lit, n) == 0)) {
          return hi;
        }
        if (--hi < lo) return hi;
      }
    }
    // The bytes at which the literal's first byte is met: a lead byte as it is, any other byte
    // folded. With more than two, or a run too short to pay for the look-up, test each position.
    unsigned char bytes[2] = {0, 0};
    unsigned found = 0;
    if (hi - lo >= 256) {
      for (unsigned b = 0; b < 256 && found <= 2; ++b) {
        const bool hit = mb_trail_table[b] != 0 ? b == want : fold[b] == want;
        if (hit && found++ < 2) bytes[found - 1] = static_cast<unsigned char>(b);
      }
    }
    if (found == 0 || found > 2) {
      while (hi >= lo && exit_fails_at(after, hi)) --hi;
      return hi;
    }
    if (found == 1) return rfind_byte(bytes[0], hi, lo);
    while (hi >= lo && s[hi] != bytes[0] && s[hi] != bytes[1]) --hi;
    return hi;
  }

  // The last position from `hi` down to `lo` (`lo` <= `hi` < `len`) holding byte `b`, or lo - 1.
  std::ptrdiff_t rfind_byte(unsigned char b, std::ptrdiff_t hi, std::ptrdiff_t lo) const {
    const unsigned char* hit = find_last_byte(s + lo, static_cast<std::size_t>(hi - lo + 1), b);
    return hit != nullptr ? hit - s : lo - 1;
  }

  // The span point of an uncommitted single-character loop (on top of the stack) resumes at the
  // last exit in d0..last from which the loop's exit can go on; with none it is discarded.
  void keep_last_viable_exit(std::size_t after, std::ptrdiff_t d0, std::ptrdiff_t last) {
    const std::ptrdiff_t top = exit_candidate(after, last, d0);
    if (top < d0) {
      fail_discard(&ws->stack, saved_groups);
    } else {
      ws->stack.entries[ws->stack.used - 1] = top;
    }
  }

  // The first position from `from` up to `limit` whose byte the single-character body at `body`
  // (OP_ANY_CHAR, OP_CHARSET or OP_CHARSET_NOT) does not take as a one-byte character, or
  // `limit`: a lead byte, a byte the set refuses, or a newline or NUL that stops the dot.
  [[gnu::always_inline]] std::ptrdiff_t sweep(std::size_t body, std::ptrdiff_t from,
                                              std::ptrdiff_t limit) const {
    const unsigned char bop = prog[body];
    std::ptrdiff_t e = from;
    if (bop == OP_ANY_CHAR) {
      const bool newline_stops = (pattern.syntax_bits & SYN_DOT_NEWLINE) == 0;
      const bool nul_stops = (pattern.syntax_bits & SYN_DOT_NOT_NUL) != 0;
      // Bytes below 0x80 are one-byte characters in every set: a block at a time up to the
      // first byte that is none or a newline or NUL that stops the dot.
      e += static_cast<std::ptrdiff_t>(
          ascii_run_length(s + e, static_cast<std::size_t>(limit - e), newline_stops, nul_stops));
      for (; e < limit; ++e) {
        const unsigned char c = s[e];
        if (mb_trail_table[c] != 0 || (c == '\n' && newline_stops) || (c == '\0' && nul_stops)) {
          break;
        }
      }
    } else {
      const unsigned char* operand = charset_operand(prog, body);
      for (; e < limit; ++e) {
        const unsigned char c = s[e];
        if (mb_trail_table[c] != 0 || !charset_contains(folded(c), bop, operand)) break;
      }
    }
    return e;
  }

  // Where the sweep of the body at `body` from `d` ends (see sweep). The body's test depends on
  // the byte alone, so a sweep from inside the last one's range ends where it ended, and one
  // from before it only looks at the bytes up to its start. A group that repeats ".*" starts a
  // pass at every position of a run, last first as the exits are tried; without this each pass
  // swept the rest of the subject again, quadratic in the line's length.
  [[gnu::always_inline]] std::ptrdiff_t sweep_end_from(std::size_t body, std::ptrdiff_t d) {
    SweepMemo& m = sweep_memo;
    if (d <= m.end && m.body == body) {
      if (d >= m.from) return m.end;
      const std::ptrdiff_t e = sweep(body, d, m.from);
      if (e != m.from) m.end = e;
      m.from = d;
      return m.end;
    }
    const std::ptrdiff_t e = sweep(body, d, len);
    if (e - d >= SWEEP_KEPT) {
      m.end = e;
      m.body = body;
      m.from = d;
    }
    return e;
  }

  // A loop over one single-character instruction, run without a failure point per pass (the
  // ON_FAIL_JUMP at `at`, its operand read): the run is consumed in one go. A committed loop then
  // continues at its exit; otherwise one span point holds every exit of the run, tried from the
  // last backwards as the points of the passes would be. A multi-byte character ends the span
  // (positions before it step back one byte each) and is matched as an ordinary pass. Returns -1
  // when the loop has another shape, else whether matching continues.
  int single_character_loop(std::size_t at, bool* no_memory) {
    const std::size_t body = at + JUMP_LENGTH;
    const std::size_t n = instruction_length(prog, end, body);
    if (n == 0 || !single_character_op(prog[body])) return -1;
    // An OP_EXACT_N body must hold one character.
    if (prog[body] == OP_EXACT_N && n != EXACT_HEADER + mb_char_length(exact_text(prog, body)[0])) {
      return -1;
    }
    const std::size_t j = body + n;
    if (j + JUMP_LENGTH > end || target(j) != at || target(at) != j + JUMP_LENGTH) return -1;
    if (prog[j] == OP_MAYBE_POP_JUMP) prog[j] = loop_may_commit(j) ? OP_POP_FAIL_JUMP : OP_JUMP;
    const bool committed = prog[j] == OP_POP_FAIL_JUMP;
    if (!committed && prog[j] != OP_JUMP) return -1;
    const std::size_t after = j + JUMP_LENGTH;
    const std::ptrdiff_t d0 = d;
    if (committed && after == end && prog[body] == OP_ANY_CHAR && fast_runs &&
        dot_run_ends_match()) {
      progress_marked = false;
      p = after;
      return 1;
    }
    if (!committed) {
      // Pushed first, so that it saves the group state of the loop's entry.
      if (!push(static_cast<std::ptrdiff_t>(after), d0, d0)) {
        *no_memory = true;
        return 1;
      }
    }
    bool ended = true;        // the body failed or met a state explored before (false: a multi-byte
                              // character stopped the run)
    std::ptrdiff_t last = d;  // the last exit of the run
    constexpr std::ptrdiff_t NO_ROW = -2;
    std::ptrdiff_t row = NO_ROW;  // the bit-set row of the loop's states in this run (-1: none)
    const unsigned char bop = prog[body];
    if (bop == OP_ANY_CHAR || bop == OP_CHARSET || bop == OP_CHARSET_NOT) {
      // The single-byte characters of the run in one sweep, and their states in one go; a lead
      // byte or a byte the body refuses ends the sweep, and the loop below goes on from there.
      std::ptrdiff_t e = sweep_end_from(body, d);
      if (e > d) {
        mark_progress();
        d = d0 + 1;
        row = memo != nullptr ? memo_row(at) : -1;
        if (row >= 0) {
          const auto base = static_cast<std::size_t>(row);
          const std::size_t seen = memo_find_set(memo, base + static_cast<std::size_t>(d0) + 1,
                                                 base + static_cast<std::size_t>(e)) -
                                   base;
          memo_fill(memo, base + static_cast<std::size_t>(d0) + 1, base + seen - 1);
          if (seen <= static_cast<std::size_t>(e)) {
            // A state explored before: the run ends before it, as in the loop below.
            if (committed) return 0;
            d = static_cast<std::ptrdiff_t>(seen);
            last = d - 1;
            e = -1;
          }
        }
        if (e >= 0) d = e;
      }
      if (e < 0) {
        keep_last_viable_exit(after, d0, last);
        return 0;
      }
    }
    if (committed && bop == OP_ANY_CHAR && fast_runs) {
      if (!committed_dot_loop(at, row, NO_ROW)) return 0;
      progress_marked = false;
      p = after;
      return 1;
    }
    for (;;) {
      last = d;
      if (!committed && d < len && mb_trail_table[s[d]] != 0) {
        ended = false;
        break;
      }
      if (!consume(body)) break;
      // The next pass begins at the loop's instruction, a state of its own: one explored before
      // ends the run there, as it would cut that pass. Past the first character its key no
      // longer changes (the groups around have consumed, no pass around began here), so one
      // row of the bit set serves the rest of the run.
      if (row == NO_ROW) row = memo != nullptr ? memo_row(at) : -1;
      if (row >= 0 &&
          !memo_visit_bit(memo, static_cast<std::size_t>(row) + static_cast<std::size_t>(d))) {
        if (committed) return 0;
        break;
      }
    }
    if (committed) {
      progress_marked = false;
      p = after;
      return 1;
    }
    keep_last_viable_exit(after, d0, last);
    if (ended) return 0;
    p = body;  // the multi-byte character: an ordinary pass
    return 1;
  }

  // Whether the state at `p` and `d` was explored before in this search; records it when not.
  // Its key holds what the rest of the match depends on besides the two positions.
  bool seen_before(std::size_t pc) {
    const std::ptrdiff_t row = memo_row(pc);
    return row >= 0 &&
           !memo_visit_bit(memo, static_cast<std::size_t>(row) + static_cast<std::size_t>(d));
  }

  // The first bit of the row of states at `pc` with the current key, or -1 when states there
  // are not kept.
  std::ptrdiff_t memo_row(std::size_t pc) {
    const MemoLayout& l = *memo->layout;
    const std::int64_t base = memo->slot[pc];
    if (base < 0) return -1;
    if (l.span_keys) [[unlikely]]
      return span_row(pc, base);
    std::size_t extra = 0;
    for (std::uint32_t i = l.part_begin[pc]; i < l.part_begin[pc + 1]; ++i) {
      const MemoPart& part = l.parts[i];
      std::size_t v = 0;
      switch (part.kind) {
        case PART_COUNT: {
          const int c = read_count_operand(prog, part.where);
          if (c < 0 || static_cast<std::uint32_t>(c) >= part.radix) return -1;
          v = static_cast<std::size_t>(c);
          break;
        }
        case PART_GROUP:
          v = ws->group_state[part.where].matched_since_start ? 1 : 0;
          break;
        case PART_LOOP: {
          std::size_t exit = 0;
          bool on_top = false;
          v = empty_pass(part.where, part.opener, &exit, &on_top) ? 1 : 0;
          break;
        }
        default:  // the parts of back references: span_row
          break;
      }
      extra = extra * part.radix + v;
    }
    return static_cast<std::ptrdiff_t>((static_cast<std::size_t>(base) + extra) * memo->stride);
  }

  // memo_row for a layout whose keys hold the parts of back references; kept out of line, as
  // most programs have none.
  [[gnu::noinline]] std::ptrdiff_t span_row(std::size_t pc, std::int64_t base) {
    const MemoLayout& l = *memo->layout;
    const std::size_t w = memo->position_values;
    std::size_t extra = 0;
    for (std::uint32_t i = l.part_begin[pc]; i < l.part_begin[pc + 1]; ++i) {
      const MemoPart& part = l.parts[i];
      switch (part.kind) {
        case PART_COUNT: {
          const int c = read_count_operand(prog, part.where);
          if (c < 0 || static_cast<std::uint32_t>(c) >= part.radix) return -1;
          extra = extra * part.radix + static_cast<std::size_t>(c);
          break;
        }
        case PART_GROUP:
          extra = extra * 2 + (ws->group_state[part.where].matched_since_start ? 1 : 0);
          break;
        case PART_LOOP: {
          std::size_t exit = 0;
          bool on_top = false;
          extra = extra * 2 + (empty_pass(part.where, part.opener, &exit, &on_top) ? 1 : 0);
          break;
        }
        case PART_SPAN:
          // Each bound unset (-1) or a position, shifted by one into 0..n+1.
          extra = (extra * w + static_cast<std::size_t>(ws->group_start[part.where] + 1)) * w +
                  static_cast<std::size_t>(ws->group_end[part.where] + 1);
          break;
        case PART_SAVED:
          extra = extra * w + static_cast<std::size_t>(ws->saved_group_start[part.where] + 1);
          break;
        case PART_EVER:
          extra = extra * 2 + (ws->group_state[part.where].ever_matched ? 1 : 0);
          break;
      }
    }
    return static_cast<std::ptrdiff_t>((static_cast<std::size_t>(base) + extra) * memo->stride);
  }

  // OP_ON_FAIL_JUMP whose offset operand is at `p` (and the zero-count case of OP_SUCCEED_N):
  // when a group starts right after, its inner groups join the active range before the push.
  bool on_fail_jump(std::size_t at) {
    std::size_t q = p;
    while (q < end && prog[q] == OP_NO_OP) ++q;
    if (q + GROUP_LENGTH <= end && prog[q] == OP_GROUP_START) {
      const std::uint32_t g = group_number(prog, q);
      const std::uint32_t k = group_inner_count(prog, q);
      if (range_empty()) active_first = g;
      active_last = g + k;
    }
    return push(static_cast<std::ptrdiff_t>(target(at)), d);
  }

  // Group-end loop exit: the group `r` closed by the OP_GROUP_END at `at` consumed nothing on
  // this pass. When it is the body of a loop, leave the loop now with the group and its `k`
  // inner groups as they were before the empty pass. Returns true when it applied (the caller
  // then fails into the pushed exit point).
  bool empty_pass_exit(std::size_t at, unsigned r, unsigned k, bool* no_memory) {
    const std::size_t j = at + GROUP_LENGTH;
    if (j + JUMP_LENGTH > end) return false;
    const unsigned char op = prog[j];
    if (!closes_group_loop(op)) return false;
    if (jump_offset_at(prog, j) >= 0) return false;
    const std::ptrdiff_t t = jump_target(prog, j);
    if (t < 0 || static_cast<std::size_t>(t) + JUMP_COUNT_LENGTH > end) return false;
    const auto tu = static_cast<std::size_t>(t);
    // The loop's opener: OP_ON_FAIL_JUMP of a "*" or "+" loop, OP_SUCCEED_N of an interval.
    // An interval's pass beyond the least number began at the point its OP_SUCCEED_N pushed
    // here, and ends the interval like a "*" pass; an empty pass that is still required only
    // gives the groups back and the interval goes on.
    std::size_t body = tu + JUMP_LENGTH;
    bool required = false;
    if (op == OP_JUMP_N && prog[tu] == OP_SUCCEED_N) {
      std::size_t exit = 0;
      bool on_top = false;
      required = !empty_pass(j, OP_SUCCEED_N, &exit, &on_top);
      body = tu + JUMP_COUNT_LENGTH;
    } else if (prog[tu] != OP_ON_FAIL_JUMP) {
      return false;
    }
    if (body + GROUP_LENGTH > end || prog[body] != OP_GROUP_START ||
        group_number(prog, body) != r) {
      return false;
    }
    if (ws->group_state[r].ever_matched) {
      // An empty pass never replaces what the group matched in an earlier pass.
      if (!required) ws->group_state[r].ever_matched = false;
      const std::size_t last = r + k <= nsub ? r + k : nsub;
      for (std::size_t g = r; g <= last; ++g) {
        ws->group_start[g] = ws->saved_group_start[g];
        if (ws->saved_group_end[g] >= ws->group_start[g]) ws->group_end[g] = ws->saved_group_end[g];
      }
    }
    if (required) return false;
    if (!push(static_cast<std::ptrdiff_t>(target(tu)), d)) *no_memory = true;
    return true;
  }

  // The bytes that stop the dot as one-byte characters, or -1 for none: a newline unless the
  // syntax lets the dot take it, a NUL where the syntax says so.
  int dot_stop_newline() const { return (pattern.syntax_bits & SYN_DOT_NEWLINE) == 0 ? '\n' : -1; }
  int dot_stop_nul() const { return (pattern.syntax_bits & SYN_DOT_NOT_NUL) != 0 ? '\0' : -1; }

  // OP_ANY_CHAR at `at` and the OP_ANY_CHAR instructions right after it, each taking one
  // character as consume() would, in one loop: "^\(.....\)" steps five characters without five
  // trips through the interpreter. The run stops before an instruction whose states the visited
  // set keeps, so that run() checks that state as it would after a single step. On failure `p`
  // and `d` are those of the dot that failed, as after its own step. The loop works on local
  // copies, which the compiler keeps in registers.
  template <bool kMemo>
  bool consume_dots(std::size_t at) {
    const DotStep step{s, static_cast<std::size_t>(len), mb_trail_table, dot_stop_newline(),
                       dot_stop_nul()};
    const unsigned char* const code = prog;
    const std::size_t code_end = end;
    const std::int64_t* const slot = kMemo ? memo->slot : nullptr;
    auto pos = static_cast<std::size_t>(d);
    std::size_t q = at;
    bool ok = true;
    for (;;) {
      const std::size_t n = step.length_at(pos);
      if (n == 0) {
        ok = false;
        break;
      }
      pos += n;
      q += OPCODE_BYTES;
      if (q >= code_end || code[q] != OP_ANY_CHAR || (kMemo && slot[q] >= 0)) break;
    }
    p = ok ? q : q + OPCODE_BYTES;
    if (pos != static_cast<std::size_t>(d)) mark_progress();
    d = static_cast<std::ptrdiff_t>(pos);
    return ok;
  }

  // A committed loop over OP_ANY_CHAR that ends the program, from `d`: when its run reaches the
  // end of the text, or any match will do, the match succeeds right after it (see run), the
  // search ends and its visited set is never read again. Then the run is taken in one go and
  // records no states; nor can it meet a state recorded before, since the path that recorded
  // it would have gone on from there exactly so and succeeded. Returns false, changing nothing,
  // when the run stops earlier: the passes are then taken as committed_dot_loop takes them.
  [[gnu::noinline]] bool dot_run_ends_match() {
    // The dot takes every whole character before the first byte that stops it; a character
    // that a stopping byte would cut off holds that byte, so it is no whole character either.
    const auto pos = static_cast<std::size_t>(d);
    std::size_t stop = static_cast<std::size_t>(len);
    for (const int b : {dot_stop_newline(), dot_stop_nul()}) {
      if (b < 0 || pos >= stop) continue;
      const void* hit = std::memchr(s + pos, b, stop - pos);
      if (hit != nullptr)
        stop = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - s);
    }
    const std::size_t e = mb_whole_run_end(s, pos, stop);
    if (e != static_cast<std::size_t>(len) && !any_match) return false;
    if (e != pos) mark_progress();
    d = static_cast<std::ptrdiff_t>(e);
    return true;
  }

  // The passes of a committed loop over OP_ANY_CHAR from `d` (the ".*" that ends
  // "^\(..\).*"), multi-byte characters included, as the loop of single_character_loop takes
  // them one consume() at a time: each character that the dot takes is consumed, and with a
  // visited set the state after it (the loop's instruction at `at`) is recorded; a state
  // recorded before ends the run there and the path fails (returns false, `d` at that state).
  // Returns true at the first character the dot does not take, `d` before it. `row` is the
  // bit-set row of those states, -1 for none, or `unknown` until the first character is taken
  // (the key changes with it, as in single_character_loop).
  [[gnu::noinline]] bool committed_dot_loop(std::size_t at, std::ptrdiff_t row,
                                            std::ptrdiff_t unknown) {
    const DotStep step{s, static_cast<std::size_t>(len), mb_trail_table, dot_stop_newline(),
                       dot_stop_nul()};
    auto pos = static_cast<std::size_t>(d);
    if (row == unknown) {
      const std::size_t n = step.length_at(pos);
      if (n == 0) return true;
      mark_progress();
      pos += n;
      d = static_cast<std::ptrdiff_t>(pos);
      row = memo != nullptr ? memo_row(at) : -1;
      if (row >= 0 && !memo_visit_bit(memo, static_cast<std::size_t>(row) + pos)) return false;
    }
    const std::size_t from = pos;
    bool fresh = true;  // the run met no state recorded before
    if (row < 0) {
      for (std::size_t n; (n = step.length_at(pos)) != 0;) pos += n;
    } else if (memo_ready(memo), static_cast<std::size_t>(row) >= memo->dense_limit) {
      // A row of the sparse table: its states one at a time.
      for (std::size_t n; (n = step.length_at(pos)) != 0;) {
        pos += n;
        if (!memo_visit_bit(memo, static_cast<std::size_t>(row) + pos)) {
          fresh = false;
          break;
        }
      }
    } else {
      // memo_visit_bit for each character, with the word of the bit set looked up once per 64
      // positions and the bits of one word tested and set together: a call per character cost
      // more than the stepping.
      const auto base = static_cast<std::size_t>(row);
      std::size_t word_index = (base + pos) >> 6;
      std::uint64_t* word = &memo_word(memo, word_index);
      std::uint64_t mask = 0;  // the states of this run in *word
      for (std::size_t n; (n = step.length_at(pos)) != 0;) {
        pos += n;
        const std::size_t bit = base + pos;
        if ((bit >> 6) != word_index) {
          if ((*word & mask) != 0) break;
          *word |= mask;
          word_index = bit >> 6;
          word = &memo_word(memo, word_index);
          mask = 0;
        }
        mask |= std::uint64_t{1} << (bit & 63);
      }
      const std::uint64_t seen = *word & mask;
      if (seen != 0) {
        // The first state recorded before: the run ends there, its states before it recorded.
        const std::uint64_t first = seen & (~seen + 1);
        *word |= mask & (first - 1);
        pos = (word_index << 6) + static_cast<std::size_t>(__builtin_ctzll(seen)) - base;
        fresh = false;
      } else {
        *word |= mask;
      }
    }
    if (pos != from) mark_progress();
    d = static_cast<std::ptrdiff_t>(pos);
    return fresh;
  }

  // Executes the single-character instruction at `at`: consumes one character (or the literal)
  // at `d`, marks progress and moves `p` past the instruction, or fails.
  [[gnu::always_inline]] bool consume(std::size_t at) {
    const unsigned char op = prog[at];
    p = at + OPCODE_BYTES;
    switch (op) {
      case OP_EXACT_N: {
        const std::size_t n = exact_length(prog, at);
        const unsigned char* lit = exact_text(prog, at);
        p = at + EXACT_HEADER + n;
        if (fold == nullptr) {
          if (static_cast<std::size_t>(len - d) < n || std::memcmp(s + d, lit, n) != 0)
            return false;
          d += static_cast<std::ptrdiff_t>(n);
        } else {
          // Folded single bytes, multi-byte characters exactly and whole; both advance together,
          // so a match covers exactly the n literal bytes.
          if (!exact_matches_at(lit, n, fold, s, static_cast<std::size_t>(d),
                                static_cast<std::size_t>(len)))
            return false;
          d += static_cast<std::ptrdiff_t>(n);
        }
        mark_progress();
        return true;
      }
      case OP_ANY_CHAR: {
        if (d == len) return false;
        const unsigned char c = s[d];
        const std::size_t n =
            mb_whole_char_at(s, static_cast<std::size_t>(d), static_cast<std::size_t>(len));
        if (n == 0) return false;
        if (n > 1) {
          mark_progress();
          d += static_cast<std::ptrdiff_t>(n);
          return true;
        }
        const unsigned char f = folded(c);
        if ((pattern.syntax_bits & SYN_DOT_NEWLINE) == 0 && f == '\n') return false;
        if ((pattern.syntax_bits & SYN_DOT_NOT_NUL) != 0 && f == '\0') return false;
        mark_progress();
        ++d;
        return true;
      }
      case OP_CHARSET:
      case OP_CHARSET_NOT: {
        if (d == len) return false;
        // A lead byte whose trailing bytes hold a newline or NUL is no character: a negated set
        // would otherwise take the newline inside it.
        const std::size_t n =
            mb_whole_char_at(s, static_cast<std::size_t>(d), static_cast<std::size_t>(len));
        if (n == 0) return false;
        const CharCode code = n > 1 ? mb_fetch(s + d, nullptr) : folded(s[d]);
        const unsigned char* operand = charset_operand(prog, at);
        p += charset_operand_length(operand);
        if (!charset_contains(code, op, operand)) return false;
        mark_progress();
        d += static_cast<std::ptrdiff_t>(n);
        return true;
      }
      case OP_WORD_CHAR:
      case OP_NOT_WORD_CHAR:
        if (d == len || is_word(s[d]) != (op == OP_WORD_CHAR)) return false;
        mark_progress();
        ++d;
        return true;
      default:
        return false;
    }
  }

  // Executes the instruction at `p`; returns false when it fails. Sets *no_memory when a failure
  // point could not be pushed, *succeed for OP_SUCCEED.
  template <bool kMemo, bool kSpans>
  [[gnu::always_inline]] bool step(bool* no_memory, bool* succeed) {
    const std::size_t at = p;
    const unsigned char op = prog[p++];
    switch (op) {
      case OP_NO_OP:
        return true;
      case OP_SUCCEED:
        *succeed = true;
        return true;
      case OP_ANY_CHAR:
        if (fast_runs) return consume_dots<kMemo>(at);
        return consume(at);
      case OP_EXACT_N:
      case OP_CHARSET:
      case OP_CHARSET_NOT:
      case OP_WORD_CHAR:
      case OP_NOT_WORD_CHAR:
        return consume(at);
      case OP_GROUP_START: {
        const unsigned r = group_number(prog, at);
        GroupState& st = ws->group_state[r];
        if (st.empty_state == EMPTY_UNKNOWN) {
          st.empty_state = group_can_match_empty(prog, at, end, ws->group_state, nullptr)
                               ? EMPTY_CAN
                               : EMPTY_CANNOT;
        }
        const std::ptrdiff_t old = ws->group_start[r];
        ws->saved_group_start[r] =
            st.empty_state == EMPTY_CAN ? (old != UNSET_POSITION ? old : d) : old;
        ws->group_start[r] = d;
        st.active = true;
        st.matched_since_start = false;
        progress_marked = false;
        if (range_empty()) active_first = r;
        active_last = r;
        p = at + GROUP_LENGTH;
        group_body_start = p;
        return true;
      }
      case OP_GROUP_END: {
        const unsigned r = group_number(prog, at);
        const unsigned k = group_inner_count(prog, at);
        GroupState& st = ws->group_state[r];
        const std::ptrdiff_t old = ws->group_end[r];
        ws->saved_group_end[r] =
            st.empty_state == EMPTY_CAN ? (old != UNSET_POSITION ? old : d) : old;
        ws->group_end[r] = d;
        st.active = false;
        progress_marked = false;
        if (active_first == active_last) {
          active_first = ACTIVE_EMPTY_FIRST;
          active_last = ACTIVE_EMPTY_LAST;
        } else {
          unsigned g = r - 1;
          while (g > 0 && !ws->group_state[g].active) --g;
          if (g == 0) {
            active_first = ACTIVE_EMPTY_FIRST;
            active_last = ACTIVE_EMPTY_LAST;
          } else {
            active_last = g;
          }
        }
        if (!st.matched_since_start || group_body_start == at) {
          if (empty_pass_exit(at, r, k, no_memory)) return false;
        }
        p = at + GROUP_LENGTH;
        return true;
      }
      case OP_BACKREF: {
        const unsigned r = backref_group(prog, at);
        p = at + BACKREF_LENGTH;
        const std::ptrdiff_t gs = ws->group_start[r];
        const std::ptrdiff_t ge = ws->group_end[r];
        if (gs == UNSET_POSITION || ge == UNSET_POSITION || ge < gs) return false;
        const std::ptrdiff_t n = ge - gs;
        if (n == 0) return true;
        if (d == len) return false;
        const std::ptrdiff_t m = len - d < n ? len - d : n;
        const auto mu = static_cast<std::size_t>(m);
        const bool same = fold != nullptr ? folded_equal(s + d, s + gs, mu, fold)
                                          : std::memcmp(s + d, s + gs, mu) == 0;
        if (!same) return false;
        d += m;
        mark_progress();
        return m == n;
      }
      case OP_LINE_BEGIN:
        if (d == 0) return (pattern.pattern_flags & PF_NOT_AT_LINE_START) == 0;
        return newline_edge && s[d - 1] == '\n';
      case OP_LINE_END:
        if (d == len) return (pattern.pattern_flags & PF_NOT_AT_LINE_END) == 0;
        return newline_edge && s[d] == '\n';
      case OP_BUF_BEGIN:
        return d == 0;
      case OP_BUF_END:
        return d == len;
      case OP_JUMP: {
        std::size_t exit = 0;
        bool on_top = false;
        if (empty_pass(at, OP_ON_FAIL_JUMP, &exit, &on_top)) {
          if (on_top) fail_discard(&ws->stack, saved_groups);
          p = exit;
          return true;
        }
        p = target(at);
        return true;
      }
      case OP_JUMP_PAST_ALT:
        p = target(at);
        return true;
      case OP_ON_FAIL_JUMP:
        p = at + JUMP_LENGTH;
        if (kSpans) {
          const int r = single_character_loop(at, no_memory);
          if (r >= 0) return r != 0;
        }
        // The body that follows is no group start, so the active range would not change.
        if (skip_dead_points && loop_exit_fails_here(at)) return true;
        if (!on_fail_jump(at)) *no_memory = true;
        return true;
      case OP_ON_FAIL_KEEP_JUMP:
        p = at + JUMP_LENGTH;
        if (!push(static_cast<std::ptrdiff_t>(target(at)), NO_POSITION)) *no_memory = true;
        return true;
      case OP_POP_FAIL_JUMP: {
        std::size_t exit = 0;
        bool on_top = false;
        const bool passed_empty = empty_pass(at, OP_ON_FAIL_JUMP, &exit, &on_top);
        fail_discard(&ws->stack, saved_groups);
        progress_marked = false;
        p = passed_empty ? exit : target(at);
        return true;
      }
      case OP_MAYBE_POP_JUMP:
        prog[at] = loop_may_commit(at) ? OP_POP_FAIL_JUMP : OP_JUMP;
        p = at;  // execute it as what it has become, as the same state
        rewritten = true;
        return true;
      case OP_DUMMY_FAIL_JUMP:
        if (!push(NO_POSITION, NO_POSITION)) *no_memory = true;
        p = target(at);
        return true;
      case OP_PUSH_DUMMY_FAIL:
        if (!push(NO_POSITION, NO_POSITION)) *no_memory = true;
        return true;
      case OP_SUCCEED_N: {
        const int count = read_count16(prog, at);
        if (count > 0) {
          if (!set_count(count_operand_at(at), count, count - 1)) *no_memory = true;
          p = at + JUMP_COUNT_LENGTH;
          return true;
        }
        if (!set_count(count_operand_at(at), count, 0)) *no_memory = true;
        p = count_operand_at(at);  // its two zero bytes run as OP_NO_OP
        if (!on_fail_jump(at)) *no_memory = true;
        return true;
      }
      case OP_JUMP_N: {
        const int count = read_count16(prog, at);
        std::size_t exit = 0;
        bool on_top = false;
        if (count != 0 && empty_pass(at, OP_SUCCEED_N, &exit, &on_top)) {
          // Another pass would begin where this one began and match the same nothing.
          if (on_top) fail_discard(&ws->stack, saved_groups);
          p = exit;
        } else if (count == UNBOUNDED_COUNT) {
          p = target(at);  // no upper bound: the count is never used up
        } else if (count != 0) {
          if (!set_count(count_operand_at(at), count, count - 1)) *no_memory = true;
          p = target(at);
        } else {
          p = at + JUMP_COUNT_LENGTH;
        }
        return true;
      }
      case OP_SET_NUMBER_AT: {
        const std::size_t pos = target(at);
        if (!set_count(pos, read_count_operand(prog, pos), read_count16(prog, at))) {
          *no_memory = true;
        }
        p = at + JUMP_COUNT_LENGTH;
        return true;
      }
      case OP_WORD_BEGIN:
        if (d == len || !is_word(s[d])) return false;
        return d == 0 || !is_word(s[d - 1]);
      case OP_WORD_END:
        if (d == 0 || !is_word(s[d - 1])) return false;
        return d == len || !is_word(s[d]);
      case OP_WORD_BOUND:
        if (d == 0 || d == len) return true;
        return is_word(s[d - 1]) != is_word(s[d]);
      case OP_NOT_WORD_BOUND:
        if (d == 0 || d == len) return false;
        return is_word(s[d - 1]) == is_word(s[d]);
      default:
        fatal_error(FK_BAD_OPCODE, decimal_text(op).text);
    }
  }

  // The registers of a successful match, and its length.
  std::ptrdiff_t succeed(MatchRegisters* registers) const {
    if (registers != nullptr) {
      if (registers->count > 0) {
        registers->starts[0] = start;
        registers->ends[0] = d;
      }
      for (std::size_t r = 1; r < registers->count; ++r) {
        std::ptrdiff_t so = UNSET_POSITION;
        std::ptrdiff_t eo = UNSET_POSITION;
        if (r <= nsub && ws->group_start[r] != UNSET_POSITION &&
            ws->group_end[r] != UNSET_POSITION) {
          so = ws->group_start[r];
          eo = ws->group_end[r];
        }
        registers->starts[r] = so;
        registers->ends[r] = eo;
      }
    }
    return d - start;
  }

  template <bool kMemo, bool kSpans>
  std::ptrdiff_t run(MatchRegisters* registers) {
#ifdef VARN_TEST_HOOKS
    std::size_t steps = 0;
#endif
    for (;;) {
#ifdef VARN_TEST_HOOKS
      if (memo == nullptr) {
        if (match_step_limit_for_test != 0 && ++steps > match_step_limit_for_test) {
          return MATCH_NO_MEMORY;
        }
        if (match_step_budget_for_test == 0) return MATCH_NO_MEMORY;
        --match_step_budget_for_test;
      } else if (memo->table.full && match_step_limit_for_test != 0 &&
                 ++steps > match_step_limit_for_test) {
        // A visited set that no longer records every state runs like the plain backtracker.
        return MATCH_NO_MEMORY;
      }
#endif
      Outcome outcome = Outcome::RESUME;
      if (p >= end) {
        // End of the pattern: keep the longest match, looking for a longer one while failure
        // points remain.
        if (d == len || any_match) return succeed(registers);
        if (fail_stack_empty(&ws->stack)) {
          if (best_recorded && d <= best_end) restore_best();
          return succeed(registers);
        }
        if (!best_recorded || d > best_end) {
          best_recorded = true;
          best_end = d;
          for (std::size_t r = 1; r <= nsub; ++r) {
            ws->best_group_start[r] = ws->group_start[r];
            ws->best_group_end[r] = ws->group_end[r];
          }
        }
        outcome = backtrack<kMemo, kSpans>();
      } else if (kMemo && !std::exchange(rewritten, false) && seen_before(p)) {
        outcome = backtrack<kMemo, kSpans>();  // everything reachable from here has been tried
      } else {
        bool no_memory = false;
        bool done = false;
        const bool ok = step<kMemo, kSpans>(&no_memory, &done);
        if (no_memory) return MATCH_NO_MEMORY;
        if (done) return succeed(registers);
        if (ok) continue;
        outcome = backtrack<kMemo, kSpans>();
      }
      if (outcome == Outcome::SUCCESS) return succeed(registers);
      if (outcome == Outcome::NO_MATCH) return -1;
    }
  }
};

}  // namespace

bool charset_contains(CharCode code, unsigned opcode, const unsigned char* operand) {
  const bool negate = opcode == OP_CHARSET_NOT;
  bool member = false;
  if (code < charset_bitmap_limit(current_ctype)) {
    member = charset_bitmap_has(operand, code);
  } else {
    const unsigned char* ranges = charset_ranges(operand);
    std::size_t lo = 0;
    std::size_t hi = charset_range_count(operand);
    while (lo < hi) {  // first range whose end is at or above code
      const std::size_t mid = lo + (hi - lo) / 2;
      if (charset_range_end(ranges, mid) < code) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    member = lo < charset_range_count(operand) && charset_range_start(ranges, lo) <= code;
    if (current_ctype != UTF8 && ((code & 0xFF) == 0x0A || (code & 0xFF) == 0x00)) member = false;
  }
  return member != negate;
}

bool folded_equal(const unsigned char* a, const unsigned char* b, std::size_t n,
                  const unsigned char* table) {
  while (n > 0) {
    const unsigned char x = *a++;
    const unsigned t = mb_trail_table[x];
    if (t != 0) {
      if (*b++ != x) return false;
      for (unsigned k = 0; k < t; ++k) {
        if (--n == 0) return false;
        if (*a++ != *b++) return false;
      }
    } else if (table[x] != table[*b++]) {
      return false;
    }
    --n;
  }
  return true;
}

std::ptrdiff_t match_at(const PatternBuffer& pattern, const unsigned char* subject, std::size_t len,
                        std::size_t start, MatchRegisters* registers, MatchWorkspace* ws,
                        MatchGoal goal) {
  if (!fail_stack_begin(&ws->stack)) return MATCH_NO_MEMORY;
  trail_begin(&ws->trail);
  const std::size_t nsub = pattern.re_nsub;
  if (nsub != 0 && !workspace_reserve_groups(ws, nsub)) return MATCH_NO_MEMORY;
  if (start > len) return -1;
  MemoSet* memo = memo_layout_in_force(ws->memo) != nullptr ? ws->memo : nullptr;
  // With a visited set (no back references) the empty-match analysis of a group depends on the
  // program alone: the layout holds its answers, the same the first OP_GROUP_START would find.
  const std::uint8_t* known_empty = memo != nullptr ? memo->layout->group_empty.data() : nullptr;
  for (std::size_t r = 1; r <= nsub; ++r) {
    ws->group_start[r] = UNSET_POSITION;
    ws->group_end[r] = UNSET_POSITION;
    ws->saved_group_start[r] = UNSET_POSITION;
    ws->saved_group_end[r] = UNSET_POSITION;
    const std::uint8_t empty =
        known_empty != nullptr && r < MEMO_GROUPS ? known_empty[r] : std::uint8_t{EMPTY_UNKNOWN};
    ws->group_state[r] = GroupState{empty, false, false, false};
  }
  Run run{pattern,
          pattern.program,
          pattern.program_length,
          subject,
          static_cast<std::ptrdiff_t>(len),
          static_cast<std::ptrdiff_t>(start),
          ws,
          nsub,
          nsub < MAX_GROUP_OPS ? nsub : MAX_GROUP_OPS,
          pattern.case_fold_table,
          (pattern.pattern_flags & PF_NEWLINE_IS_LINE_EDGE) != 0,
#ifdef VARN_TEST_HOOKS
          !regex_plain_search,
#else
          true,
#endif
          memo,
          goal == MatchGoal::ANY};
  run.d = static_cast<std::ptrdiff_t>(start);
  run.fast_runs = run.skip_dead_points;
  if (memo != nullptr) return run.run<true, true>(registers);
  if (run.skip_dead_points && memo_spans_in_force(ws->memo)) return run.run<false, true>(registers);
  // A program of the search without loops has no dead loop points to look for.
  if (ws->memo != nullptr && !ws->memo->pending) run.skip_dead_points = false;
  return run.run<false, false>(registers);
}

}  // namespace varn
