// match_halves: the shape test of `^\(X*\)L\1$` and its match by lengths, each step by the
// matcher's rule for the instruction it stands for. Relies on regex/program_format.h.
// Tests: tests/regex/halves_differential_test.cpp.
#include "regex/matcher_halves.h"

#include <cstring>

#include "charset/ctype.h"
#include "regex/literal_scan.h"
#include "regex/literal_search.h"
#include "regex/matcher.h"
#include "regex/program_format.h"

namespace varn {
namespace {

// Whether the program has the shape (see the header) and where its parts are.
bool shape_of(const PatternBuffer& pattern, HalvesShape* shape) {
  const unsigned char* prog = pattern.program;
  const std::size_t end = pattern.program_length;
  if (pattern.re_nsub != 1 || prog == nullptr || end < 1 + 2 * GROUP_LENGTH + 2 * JUMP_LENGTH) {
    return false;
  }
  if ((pattern.pattern_flags & PF_NEWLINE_IS_LINE_EDGE) != 0) return false;
  if (prog[0] != OP_LINE_BEGIN && prog[0] != OP_BUF_BEGIN) return false;
  const std::size_t group = OPCODE_BYTES;
  if (prog[group] != OP_GROUP_START || group_number(prog, group) != 1 ||
      group_inner_count(prog, group) != 0) {
    return false;
  }
  const std::size_t loop = group + GROUP_LENGTH;
  const std::size_t body = loop + JUMP_LENGTH;
  if (prog[loop] != OP_ON_FAIL_JUMP) return false;
  const unsigned char op = prog[body];
  if (op != OP_ANY_CHAR && op != OP_CHARSET && op != OP_CHARSET_NOT) return false;
  const std::size_t n = instruction_length(prog, end, body);
  if (n == 0) return false;
  const std::size_t jump = body + n;
  const std::size_t after = jump + JUMP_LENGTH;
  if (after + GROUP_LENGTH > end) return false;
  // The loop jump as compiled or as the matcher rewrote it: committing never changes a match.
  const unsigned char jop = prog[jump];
  if (jop != OP_MAYBE_POP_JUMP && jop != OP_JUMP && jop != OP_POP_FAIL_JUMP) return false;
  if (jump_target(prog, jump) != static_cast<std::ptrdiff_t>(loop) ||
      jump_target(prog, loop) != static_cast<std::ptrdiff_t>(after)) {
    return false;
  }
  if (prog[after] != OP_GROUP_END || group_number(prog, after) != 1) return false;
  std::size_t at = after + GROUP_LENGTH;
  shape->text = at;
  shape->text_len = 0;
  while (at < end && prog[at] == OP_EXACT_N) {
    const std::size_t k = instruction_length(prog, end, at);
    if (k == 0) return false;
    shape->text_len += exact_length(prog, at);
    at += k;
  }
  if (at + BACKREF_LENGTH + 1 != end || prog[at] != OP_BACKREF || backref_group(prog, at) != 1) {
    return false;
  }
  const unsigned char last = prog[at + BACKREF_LENGTH];
  if (last != OP_LINE_END && last != OP_BUF_END) return false;
  shape->body = body;
  shape->backref = at;
  return true;
}

// Whether the loop body at `body` takes the `k` bytes at `s` (of `len`) as whole characters,
// one pass each, the last ending exactly at `k`: the passes and exits the matcher can make.
bool loop_takes(const PatternBuffer& pattern, std::size_t body, const unsigned char* s,
                std::size_t k, std::size_t len) {
  const unsigned char* prog = pattern.program;
  const unsigned char* fold = pattern.case_fold_table;
  const unsigned char op = prog[body];
  const bool newline_stops = (pattern.syntax_bits & SYN_DOT_NEWLINE) == 0;
  const bool nul_stops = (pattern.syntax_bits & SYN_DOT_NOT_NUL) != 0;
  std::size_t pos = 0;
  // Bytes below 0x80 are one-byte characters in every set: the dot's run in one sweep.
  if (op == OP_ANY_CHAR) pos = ascii_run_length(s, k, newline_stops, nul_stops);
  const unsigned char* operand = op == OP_ANY_CHAR ? nullptr : charset_operand(prog, body);
  while (pos < k) {
    const std::size_t n = mb_whole_char_at(s, pos, len);
    if (n == 0 || n > k - pos) return false;
    if (op == OP_ANY_CHAR) {
      if (n == 1) {
        const unsigned char f = fold != nullptr ? fold[s[pos]] : s[pos];
        if ((newline_stops && f == '\n') || (nul_stops && f == '\0')) return false;
      }
    } else {
      const CharCode code =
          n > 1 ? mb_fetch(s + pos, nullptr) : (fold != nullptr ? fold[s[pos]] : s[pos]);
      if (!charset_contains(code, op, operand)) return false;
    }
    pos += n;
  }
  return true;
}

}  // namespace

void find_halves_shape(const PatternBuffer& pattern, HalvesShape* shape) {
  shape->found = shape_of(pattern, shape);
}

std::ptrdiff_t match_halves(const HalvesShape& shape, const PatternBuffer& pattern,
                            const unsigned char* subject, std::size_t len,
                            MatchRegisters* registers) {
  const unsigned char* prog = pattern.program;
  const unsigned char* fold = pattern.case_fold_table;
  if (prog[0] == OP_LINE_BEGIN && (pattern.pattern_flags & PF_NOT_AT_LINE_START) != 0) return -1;
  if (prog[pattern.program_length - 1] == OP_LINE_END &&
      (pattern.pattern_flags & PF_NOT_AT_LINE_END) != 0) {
    return -1;
  }
  // The group, the text and the group's copy: k + m + k bytes.
  const std::size_t m = shape.text_len;
  if (len < m || (len - m) % 2 != 0) return -1;
  const std::size_t k = (len - m) / 2;
  std::size_t d = k;
  for (std::size_t at = shape.text; at < shape.backref;
       at += EXACT_HEADER + exact_length(prog, at)) {
    const std::size_t n = exact_length(prog, at);
    const unsigned char* lit = exact_text(prog, at);
    // One byte (the newline of "\n\1") is compared without the call.
    const bool same = fold != nullptr ? exact_matches_at(lit, n, fold, subject, d, len)
                      : n == 1        ? subject[d] == lit[0]
                                      : std::memcmp(subject + d, lit, n) == 0;
    if (!same) return -1;
    d += n;
  }
  if (k > 0) {
    const bool same = fold != nullptr ? folded_equal(subject + d, subject, k, fold)
                                      : std::memcmp(subject + d, subject, k) == 0;
    if (!same) return -1;
  }
  // Last, since most lines differ from their neighbour early in the compare above.
  if (!loop_takes(pattern, shape.body, subject, k, len)) return -1;
  if (registers != nullptr) {
    for (std::size_t r = 0; r < registers->count; ++r) {
      registers->starts[r] = r < 2 ? 0 : UNSET_POSITION;
      registers->ends[r] = r == 0   ? static_cast<std::ptrdiff_t>(len)
                           : r == 1 ? static_cast<std::ptrdiff_t>(k)
                                    : UNSET_POSITION;
    }
  }
  return 0;
}

}  // namespace varn
