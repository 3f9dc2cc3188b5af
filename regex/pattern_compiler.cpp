// The pattern compiler: one left-to-right pass that appends instructions and, when an operator
// follows an operand, moves the operand up and writes the jumps into the gap (no tree is built).
// Format: regex/program_format.h. Tests: tests/regex/compile_*.cpp.
#include "regex/pattern_compiler.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "charset/ctype.h"
#include "regex/charset_builder.h"
#include "regex/program_format.h"
#include "support/fault_injection.h"

namespace varn {

namespace {

void* try_realloc(void* block, std::size_t size) {
  if (fault_due(FAULT_REGEX_COMPILE)) return nullptr;
  return std::realloc(block, size);
}

// The lengths of a jump and of a jump with a count as signed offsets, for the layouts below.
constexpr std::ptrdiff_t JUMP = static_cast<std::ptrdiff_t>(JUMP_LENGTH);
constexpr std::ptrdiff_t COUNT_JUMP = static_cast<std::ptrdiff_t>(JUMP_COUNT_LENGTH);

// Positions are offsets from the program start, so nothing needs re-pointing when the buffer
// moves; NONE marks an unset position.
constexpr std::size_t NONE = SIZE_MAX;
constexpr std::size_t FIRST_PROGRAM_SIZE = 32;
constexpr std::size_t FIRST_GROUP_STACK = 32;
// Room a bracket expression reserves before its first member: opcode, working operand and one
// range entry (1 + 35 + 8).
constexpr std::size_t CHARSET_FIRST_ROOM = charset_work_instruction_length(1);
static_assert(CHARSET_FIRST_ROOM == 44);

struct GroupFrame {
  std::size_t alternative_start;
  std::size_t open_alternative_jump;  // NONE when unset
  std::size_t inner_count_at;         // the k byte of the group's OP_GROUP_START
  std::size_t operand_start;          // where the OP_GROUP_START is (or would be) written
  std::size_t number;
};

struct Compiler {
  const unsigned char* pattern;
  const unsigned char* p;
  const unsigned char* pend;
  SyntaxBits syntax;
  PatternBuffer* buf;
  const unsigned char* fold;
  std::size_t b = 0;
  std::size_t last_operand = NONE;
  std::size_t alternative_start = 0;
  std::size_t open_alternative_jump = NONE;
  std::size_t open_exact = NONE;  // the open OP_EXACT_N
  std::size_t groups_opened = 0;
  GroupFrame* stack = nullptr;
  std::size_t stack_count = 0;
  std::size_t stack_capacity = 0;

  bool has(SyntaxBits bit) const { return (syntax & bit) != 0; }
  unsigned char* at(std::size_t pos) { return buf->program + pos; }
  unsigned char fold_byte(unsigned char c) const {
    return fold != nullptr && mb_trail_table[c] == 0 ? fold[c] : c;
  }
  unsigned char fetch_folded() { return fold_byte(*p++); }
};

bool is_lead(unsigned char c) {
  return mb_trail_table[c] != 0;
}

// Grows the program buffer until `n` bytes fit at `pos`.
int ensure_room_at(Compiler& cc, std::size_t pos, std::size_t n) {
  PatternBuffer* buf = cc.buf;
  while (pos + n > buf->program_capacity) {
    if (buf->program_capacity >= MAX_PROGRAM_SIZE) return REG_ETOOBIG;
    std::size_t grown = buf->program_capacity * 2;
    if (grown > MAX_PROGRAM_SIZE) grown = MAX_PROGRAM_SIZE;
    auto* moved = static_cast<unsigned char*>(try_realloc(buf->program, grown));
    if (moved == nullptr) return REG_ESPACE;
    buf->program = moved;
    buf->program_capacity = grown;
  }
  return REG_SUCCESS;
}
int ensure_room(Compiler& cc, std::size_t n) {
  return ensure_room_at(cc, cc.b, n);
}

// Writes `op` and its 16-bit operands at `pos`; REG_ETOOBIG when an operand does not fit.
int store_op(Compiler& cc, RegexOpcode op, std::size_t pos, std::ptrdiff_t a) {
  cc.at(pos)[0] = op;
  return write_jump_operand(cc.at(pos), a) ? REG_SUCCESS : REG_ETOOBIG;
}
int store_op(Compiler& cc, RegexOpcode op, std::size_t pos, std::ptrdiff_t a, std::ptrdiff_t c) {
  cc.at(pos)[0] = op;
  if (!write_jump_operand(cc.at(pos), a) || !write_count_operand(cc.at(pos), c)) {
    return REG_ETOOBIG;
  }
  return REG_SUCCESS;
}

// Moves the bytes from `pos` up to b by JUMP_LENGTH (JUMP_COUNT_LENGTH) and stores the
// instruction in the gap; b follows.
// Room has been ensured by the caller. Offsets are given as they stand after the move.
int insert_op(Compiler& cc, RegexOpcode op, std::size_t pos, std::ptrdiff_t a) {
  std::memmove(cc.at(pos + JUMP_LENGTH), cc.at(pos), cc.b - pos);
  cc.b += JUMP_LENGTH;
  return store_op(cc, op, pos, a);
}
int insert_op(Compiler& cc, RegexOpcode op, std::size_t pos, std::ptrdiff_t a, std::ptrdiff_t c) {
  std::memmove(cc.at(pos + JUMP_COUNT_LENGTH), cc.at(pos), cc.b - pos);
  cc.b += JUMP_COUNT_LENGTH;
  return store_op(cc, op, pos, a, c);
}

// Appends a one-byte instruction.
int emit_simple(Compiler& cc, RegexOpcode op) {
  const std::size_t n = fixed_length(op);
  if (int e = ensure_room(cc, n)) return e;
  cc.at(cc.b)[0] = op;
  cc.b += n;
  return REG_SUCCESS;
}

// Appends OP_GROUP_START / OP_GROUP_END with group `g` and inner count `k`, or OP_BACKREF to
// group `g` (`k` unused); REG_ETOOBIG when a value does not fit its 8-bit field.
int emit_group_op(Compiler& cc, RegexOpcode op, std::size_t g, std::size_t k) {
  if (g > 255 || k > 255) return REG_ETOOBIG;
  const std::size_t n = fixed_length(op);
  if (int e = ensure_room(cc, n)) return e;
  unsigned char* w = cc.at(cc.b);
  w[0] = op;
  if (op == OP_BACKREF) {
    write_backref_group(w, static_cast<unsigned>(g));
  } else {
    write_group_operands(w, static_cast<unsigned>(g), static_cast<unsigned>(k));
  }
  cc.b += n;
  return REG_SUCCESS;
}

// Stores OP_JUMP_PAST_ALT at `slot` jumping to `target`.
int store_alternative_jump(Compiler& cc, std::size_t slot, std::size_t target) {
  return store_op(cc, OP_JUMP_PAST_ALT, slot, jump_offset(slot, target));
}

// Whether the pattern bytes at `q` begin something that makes the preceding character stand
// alone: "*", "^", a repetition operator or an interval.
bool operator_follows(const Compiler& cc, const unsigned char* q) {
  if (q >= cc.pend) return false;
  if (*q == '*' || *q == '^') return true;
  const bool two = q + 1 < cc.pend;
  if (cc.has(SYN_ESCAPED_PLUS_QUESTION)) {
    if (two && q[0] == '\\' && (q[1] == '+' || q[1] == '?')) return true;
  } else if (*q == '+' || *q == '?') {
    return true;
  }
  if (cc.has(SYN_INTERVALS)) {
    if (cc.has(SYN_PLAIN_BRACES)) return *q == '{';
    return two && q[0] == '\\' && q[1] == '{';
  }
  return false;
}

// A literal character whose first byte `c` has been read (p is just past it); its trailing
// bytes follow at p and are copied unchanged.
int compile_literal(Compiler& cc, unsigned char c) {
  const std::size_t trail = mb_trail_table[c];
  if (static_cast<std::size_t>(cc.pend - cc.p) < trail) return REG_EPREMATURE;
  const unsigned char* trail_bytes = cc.p;
  cc.p += trail;
  const std::size_t len = 1 + trail;
  const bool continues =
      cc.open_exact != NONE &&
      cc.open_exact + EXACT_HEADER + exact_length(cc.buf->program, cc.open_exact) == cc.b &&
      exact_length(cc.buf->program, cc.open_exact) + len <= EXACT_MAX &&
      !operator_follows(cc, cc.p);
  if (!continues) {
    if (int e = ensure_room(cc, EXACT_HEADER + len)) return e;
    cc.last_operand = cc.b;
    cc.at(cc.b)[0] = OP_EXACT_N;
    *exact_count_byte(cc.at(cc.b)) = 0;
    cc.open_exact = cc.b;
    cc.b += EXACT_HEADER;
  } else if (int e = ensure_room(cc, len)) {
    return e;
  }
  // The character's bytes, lead byte first, go behind the text so far.
  unsigned char* text_end = cc.at(cc.b);
  *text_end++ = c;
  std::memcpy(text_end, trail_bytes, trail);
  cc.b += len;
  unsigned char* count = exact_count_byte(cc.at(cc.open_exact));
  *count = static_cast<unsigned char>(*count + len);
  return REG_SUCCESS;
}

// A repetition operator `op` whose byte is at `op_at` in the pattern (p is just past it).
int compile_repetition(Compiler& cc, unsigned char op, const unsigned char* op_at) {
  if (cc.last_operand == NONE) {
    if (cc.has(SYN_REPEAT_NEEDS_OPERAND)) return REG_BADRPT;
    if (!cc.has(SYN_REPEAT_ANYWHERE)) return compile_literal(cc, op);
  }
  bool allow_zero = false;
  bool allow_many = false;
  const unsigned char* last_op_at = op_at;
  for (;;) {
    allow_zero = allow_zero || op != '+';
    allow_many = allow_many || op != '?';
    if (cc.p == cc.pend) break;
    const unsigned char c = cc.fetch_folded();
    if (c == '*' || (!cc.has(SYN_ESCAPED_PLUS_QUESTION) && (c == '+' || c == '?'))) {
      op = c;
      last_op_at = cc.p - 1;
      continue;
    }
    if (cc.has(SYN_ESCAPED_PLUS_QUESTION) && c == '\\') {
      if (cc.p == cc.pend) return REG_EESCAPE;
      const unsigned char e = *cc.p++;
      if (e == '+' || e == '?') {
        op = e;
        last_op_at = cc.p - 1;
        continue;
      }
      cc.p -= 2;
      break;
    }
    cc.p -= 1;
    break;
  }
  if (cc.last_operand == NONE) return REG_SUCCESS;

  const std::size_t lo = cc.last_operand;
  const auto operand_len = static_cast<std::ptrdiff_t>(cc.b - lo);
  bool keep = false;
  if (allow_many) {
    if (int e = ensure_room(cc, JUMP_LENGTH)) return e;
    // A ".*" loop that a newline follows, when "." cannot match a newline, never needs to give
    // characters back: its failure point keeps the position reached. The newline must be there,
    // not repeated: after "\n?" or "\n*" what the loop took may have to match what comes next.
    const bool dot_before = last_op_at > cc.pattern && cc.fold_byte(last_op_at[-1]) == '.';
    const bool newline_after =
        cc.p < cc.pend && cc.fold_byte(*cc.p) == '\n' && !operator_follows(cc, cc.p + 1);
    keep = dot_before && allow_zero && newline_after && !cc.has(SYN_DOT_NEWLINE);
    // In the layout after the insertion: the jump sits at lo + 3 + len, the operand at lo + 3,
    // the OP_ON_FAIL_JUMP at lo; an offset counts from the byte after the jump.
    const int e = keep ? store_op(cc, OP_JUMP, cc.b, -JUMP - operand_len)
                       : store_op(cc, OP_MAYBE_POP_JUMP, cc.b, -2 * JUMP - operand_len);
    if (e != REG_SUCCESS) return e;
    cc.b += JUMP_LENGTH;
  }
  if (int e = ensure_room(cc, JUMP_LENGTH)) return e;
  const auto past = static_cast<std::ptrdiff_t>(cc.b - lo);  // target lo + 3 + past
  if (int e = insert_op(cc, keep ? OP_ON_FAIL_KEEP_JUMP : OP_ON_FAIL_JUMP, lo, past)) return e;
  cc.open_exact = NONE;
  if (!allow_zero) {
    if (int e = ensure_room(cc, JUMP_LENGTH)) return e;
    // Over the OP_ON_FAIL_JUMP to the operand.
    if (int e = insert_op(cc, OP_DUMMY_FAIL_JUMP, lo, JUMP)) return e;
  }
  return REG_SUCCESS;
}

// Reads decimal digits (folded) into `value` (-1 when none; capped above REPEAT_MAX so nothing
// wraps); `last` receives every byte read.
void read_bound(Compiler& cc, long* value, unsigned char* last) {
  *value = -1;
  while (cc.p < cc.pend) {
    const unsigned char c = cc.fetch_folded();
    *last = c;
    if (c < '0' || c > '9') return;
    const long v = (*value < 0 ? 0 : *value) * 10 + (c - '0');
    *value = v > REPEAT_MAX ? REPEAT_MAX + 1 : v;
  }
}

// An interval whose "{" is at `brace` in the pattern (p is just past it).
int compile_interval(Compiler& cc, const unsigned char* brace) {
  const bool plain = cc.has(SYN_PLAIN_BRACES);
  auto literal_brace = [&cc, brace]() {
    cc.p = brace + 1;
    return compile_literal(cc, '{');
  };
  if (cc.p == cc.pend) return plain ? literal_brace() : REG_EBRACE;
  long lower = -1;
  long upper = -1;
  unsigned char after = 0;
  read_bound(cc, &lower, &after);
  if (after == ',') {
    read_bound(cc, &upper, &after);
    if (upper < 0) upper = REPEAT_MAX;
  } else {
    upper = lower;
  }
  if (lower < 0 || lower > REPEAT_MAX || upper > REPEAT_MAX || lower > upper) {
    return plain ? literal_brace() : REG_BADBR;
  }
  if (!plain) {
    if (after != '\\') return REG_EBRACE;
    if (cc.p == cc.pend) return REG_EPREMATURE;
    if (cc.fetch_folded() != '}') return REG_BADBR;
  } else if (after != '}') {
    return literal_brace();
  }
  if (cc.last_operand == NONE) {
    if (cc.has(SYN_REPEAT_NEEDS_OPERAND)) return REG_BADRPT;
    if (!cc.has(SYN_REPEAT_ANYWHERE)) return literal_brace();
    cc.last_operand = cc.b;
  }
  const std::size_t lo = cc.last_operand;
  const auto operand_len = static_cast<std::ptrdiff_t>(cc.b - lo);
  if (upper == 0) {
    if (int e = ensure_room(cc, JUMP_LENGTH)) return e;
    if (int e = insert_op(cc, OP_JUMP, lo, operand_len)) return e;
  } else {
    // Two five-byte instructions before the operand (OP_SET_NUMBER_AT, OP_SUCCEED_N), and with
    // an upper bound above 1 an OP_JUMP_N after it and a second OP_SET_NUMBER_AT before them.
    if (int e = ensure_room(cc, (upper > 1 ? 4 : 2) * JUMP_COUNT_LENGTH)) return e;
    // Offsets as they stand once everything is in place relative to the OP_SUCCEED_N: its target
    // is past the operand, or past the OP_JUMP_N that follows the operand (5 more bytes); its
    // offset counts from its count operand, 2 bytes before its end.
    const std::ptrdiff_t succeed_past =
        (COUNT_JUMP - JUMP) + (upper > 1 ? COUNT_JUMP : 0) + operand_len;
    if (int e = insert_op(cc, OP_SUCCEED_N, lo, succeed_past, lower)) return e;
    // From lo + 3 to the OP_SUCCEED_N's count at lo + 8.
    if (int e = insert_op(cc, OP_SET_NUMBER_AT, lo, COUNT_JUMP, lower)) return e;
    if (upper > 1) {
      // At lo + 10 + len, back to the OP_SUCCEED_N at lo + 5: 5 - (10 + len + 3).
      if (int e = store_op(cc, OP_JUMP_N, cc.b, -(COUNT_JUMP + JUMP) - operand_len, upper - 1)) {
        return e;
      }
      cc.b += JUMP_COUNT_LENGTH;
      // After this insertion the OP_JUMP_N's count is at lo + 18 + len: 18 + len - 3.
      if (int e = insert_op(cc, OP_SET_NUMBER_AT, lo, 3 * COUNT_JUMP + operand_len, upper - 1)) {
        return e;
      }
    }
  }
  cc.open_exact = NONE;
  return REG_SUCCESS;
}

int open_group(Compiler& cc) {
  cc.buf->re_nsub += 1;
  cc.groups_opened += 1;
  const std::size_t g = cc.groups_opened;
  if (cc.stack_count == cc.stack_capacity) {
    const std::size_t grown = cc.stack_capacity * 2;
    auto* moved = static_cast<GroupFrame*>(try_realloc(cc.stack, grown * sizeof(GroupFrame)));
    if (moved == nullptr) return REG_ESPACE;
    cc.stack = moved;
    cc.stack_capacity = grown;
  }
  cc.stack[cc.stack_count++] = {cc.alternative_start, cc.open_alternative_jump,
                                group_inner_count_at(cc.b), cc.b, g};
  if (g <= MAX_GROUP_OPS) {
    if (int e = emit_group_op(cc, OP_GROUP_START, g, 0)) return e;
  }
  cc.open_alternative_jump = NONE;
  cc.last_operand = NONE;
  cc.open_exact = NONE;
  cc.alternative_start = cc.b;
  return REG_SUCCESS;
}

int close_group(Compiler& cc, bool escaped) {
  const bool lone_literal = cc.has(SYN_LONE_RPAREN_LITERAL);
  if (escaped && cc.stack_count == 0) {
    return lone_literal ? compile_literal(cc, ')') : REG_ECLOSEPAREN;
  }
  if (cc.open_alternative_jump != NONE) {
    const std::size_t push_at = cc.b;
    if (int e = emit_simple(cc, OP_PUSH_DUMMY_FAIL)) return e;
    if (int e = store_alternative_jump(cc, cc.open_alternative_jump, push_at)) return e;
  }
  if (cc.stack_count == 0) return lone_literal ? compile_literal(cc, ')') : REG_ECLOSEPAREN;
  const GroupFrame frame = cc.stack[--cc.stack_count];
  cc.alternative_start = frame.alternative_start;
  cc.open_alternative_jump = frame.open_alternative_jump;
  cc.last_operand = frame.operand_start;
  cc.open_exact = NONE;
  if (frame.number <= MAX_GROUP_OPS) {
    const std::size_t inner = cc.groups_opened - frame.number;
    if (inner > 255) return REG_ETOOBIG;  // the inner count is an 8-bit field
    *cc.at(frame.inner_count_at) = static_cast<unsigned char>(inner);
    if (int e = emit_group_op(cc, OP_GROUP_END, frame.number, inner)) return e;
  }
  return REG_SUCCESS;
}

int compile_alternation(Compiler& cc, unsigned char c) {
  if (cc.has(SYN_NO_PLUS_QUESTION_BAR)) return compile_literal(cc, c);
  if (int e = ensure_room(cc, JUMP_LENGTH)) return e;
  // After the move the slot for this alternative's OP_JUMP_PAST_ALT is at b + 3 and the next
  // alternative starts 3 bytes later.
  const std::size_t start = cc.alternative_start;
  if (int e = insert_op(cc, OP_ON_FAIL_JUMP, start,
                        static_cast<std::ptrdiff_t>(cc.b + JUMP_LENGTH - start))) {
    return e;
  }
  cc.open_exact = NONE;
  if (cc.open_alternative_jump != NONE) {
    if (int e = store_alternative_jump(cc, cc.open_alternative_jump, cc.b)) return e;
  }
  cc.open_alternative_jump = cc.b;
  if (int e = ensure_room(cc, JUMP_LENGTH)) return e;
  std::memset(cc.at(cc.b), 0, JUMP_LENGTH);  // filled when the alternative ends
  cc.at(cc.b)[0] = OP_JUMP_PAST_ALT;
  cc.b += JUMP_LENGTH;
  cc.last_operand = NONE;
  cc.alternative_start = cc.b;
  return REG_SUCCESS;
}

bool group_is_open(const Compiler& cc, std::size_t g) {
  for (std::size_t i = 0; i < cc.stack_count; ++i) {
    if (cc.stack[i].number == g) return true;
  }
  return false;
}

int compile_backref(Compiler& cc, unsigned char digit) {
  const std::size_t d = digit - '0';
  if (d > cc.groups_opened) return REG_ESUBREG;
  if (group_is_open(cc, d)) return compile_literal(cc, digit);
  cc.last_operand = cc.b;
  return emit_group_op(cc, OP_BACKREF, d, 0);
}

// Reads one whole character for a bracket expression: a multi-byte one through mb_fetch (a code
// below 256 folded), a single byte as it is. REG_EPREMATURE when the pattern ends first.
int read_bracket_char(Compiler& cc, CharCode* code) {
  if (cc.p == cc.pend) return REG_EPREMATURE;
  const unsigned char c = *cc.p;
  if (!is_lead(c)) {
    cc.p += 1;
    *code = c;
    return REG_SUCCESS;
  }
  if (static_cast<std::size_t>(cc.pend - cc.p) < mb_char_length(c)) return REG_EPREMATURE;
  CharCode v = mb_fetch(cc.p, &cc.p);
  if (cc.fold != nullptr && v < 256) v = cc.fold[v];
  *code = v;
  return REG_SUCCESS;
}

int compile_bracket(Compiler& cc) {
  if (cc.p == cc.pend) return REG_EBRACK;
  if (int e = ensure_room(cc, CHARSET_FIRST_ROOM)) return e;
  const std::size_t op_at = cc.b;
  cc.last_operand = op_at;
  RegexOpcode op = OP_CHARSET;
  if (*cc.p == '^') {
    op = OP_CHARSET_NOT;
    cc.p += 1;
  }
  const unsigned char* first = cc.p;
  cc.at(op_at)[0] = op;
  charset_start(charset_operand_of(cc.at(op_at)));
  if (op == OP_CHARSET_NOT && cc.has(SYN_NOT_LIST_NEWLINE)) {
    charset_bitmap_set(charset_operand_of(cc.at(op_at)), '\n');
  }
  CharCode prev = 0;
  bool after_class = false;
  auto add = [&cc, op_at](CharCode start, CharCode end) {
    return charset_add_range(start, end, cc.syntax, charset_operand_of(cc.at(op_at)), cc.fold);
  };
  auto next_is = [&cc](std::size_t ahead, unsigned char c) {
    return cc.p + ahead < cc.pend && cc.p[ahead] == c;
  };
  for (;;) {
    if (cc.p == cc.pend) return REG_EBRACK;
    const std::size_t ranges = charset_range_count(charset_operand_of(cc.at(op_at)));
    if (ranges != 0) {
      // Room for one more range entry after the full bitmap, the count and the list.
      if (int e = ensure_room_at(cc, op_at, charset_work_instruction_length(ranges + 1))) {
        return e;
      }
    }
    const unsigned char* element = cc.p;
    const unsigned char c = *cc.p++;
    if (cc.has(SYN_BACKSLASH_IN_BRACKETS) && c == '\\') {
      if (cc.p == cc.pend) return REG_EESCAPE;
      CharCode quoted = 0;
      if (int e = read_bracket_char(cc, &quoted)) return e;
      add(quoted, quoted);
      prev = quoted;
      continue;
    }
    if (c == ']' && element != first) break;
    if (after_class && c == '-' && !next_is(0, ']')) return REG_ERANGE;
    CharCode code = c;
    if (is_lead(c)) {
      cc.p = element;
      if (int e = read_bracket_char(cc, &code)) return e;
    }
    if (c == '-' && element != first && !next_is(0, ']')) {
      CharCode end = 0;
      if (int e = read_bracket_char(cc, &end)) return e;
      if (int e = add(prev, end)) return e;
      prev = end;
      continue;
    }
    if (next_is(0, '-') && !next_is(1, ']')) {
      cc.p += 1;
      CharCode end = 0;
      if (int e = read_bracket_char(cc, &end)) return e;
      if (int e = add(code, end)) return e;
      prev = end;
      continue;
    }
    if (cc.has(SYN_CLASS_NAMES) && c == '[' && next_is(0, ':')) {
      cc.fetch_folded();
      if (cc.p == cc.pend) return REG_EBRACK;
      const unsigned char* name_start = cc.p;
      unsigned char name[6];
      std::size_t name_len = 0;
      bool closed = false;
      while (cc.p < cc.pend) {
        const unsigned char ch = cc.fetch_folded();
        if (ch == ':' && next_is(0, ']')) {
          closed = true;
          break;
        }
        if (name_len == sizeof name) break;
        name[name_len++] = ch;
      }
      if (closed) {
        CharClass cls;
        if (!charset_class_lookup(name, name_len, &cls)) return REG_ECTYPE;
        cc.fetch_folded();
        if (cc.p == cc.pend) return REG_EBRACK;
        charset_add_class(cls, charset_operand_of(cc.at(op_at)), cc.fold);
        after_class = true;
        continue;
      }
      // Not a class: "[" and ":" are members and the name is read again as members.
      cc.p = name_start;
      add('[', '[');
      add(':', ':');
      after_class = false;
      prev = ':';
      continue;
    }
    after_class = false;
    add(code, code);
    prev = code;
  }
  cc.b = charset_operand_at(op_at) + charset_finish(charset_operand_of(cc.at(op_at)));
  return REG_SUCCESS;
}

bool caret_is_anchor(const Compiler& cc, const unsigned char* caret) {
  const unsigned char q = caret[-1];
  const bool bs = caret - 2 >= cc.pattern && caret[-2] == '\\';
  return (q == '(' && (cc.has(SYN_PLAIN_PARENS) || bs)) ||
         (q == '|' && (cc.has(SYN_PLAIN_BAR) || bs));
}

bool dollar_is_anchor(const Compiler& cc, const unsigned char* after) {
  const unsigned char x = after[0];
  const bool has_y = after + 1 < cc.pend;
  const unsigned char y = has_y ? after[1] : 0;
  const bool closes = cc.has(SYN_PLAIN_PARENS) ? x == ')' : (x == '\\' && has_y && y == ')');
  const bool alternates = cc.has(SYN_PLAIN_BAR) ? x == '|' : (x == '\\' && has_y && y == '|');
  return closes || alternates;
}

// The zero-width assertion that the escape letter `e` (one of < > b B ` ') stands for.
RegexOpcode assertion_escape_opcode(unsigned char e) {
  switch (e) {
    case '<':
      return OP_WORD_BEGIN;
    case '>':
      return OP_WORD_END;
    case 'b':
      return OP_WORD_BOUND;
    case 'B':
      return OP_NOT_WORD_BOUND;
    case '`':
      return OP_BUF_BEGIN;
    default:
      return OP_BUF_END;
  }
}

int compile_escape(Compiler& cc) {
  if (cc.p == cc.pend) return REG_EESCAPE;
  const unsigned char e = *cc.p++;
  const bool extra = !cc.has(SYN_NO_EXTRA_ESCAPES);
  switch (e) {
    case '(':
      if (!cc.has(SYN_PLAIN_PARENS)) return open_group(cc);
      break;
    case ')':
      if (!cc.has(SYN_PLAIN_PARENS)) return close_group(cc, true);
      break;
    case '{':
      if (cc.has(SYN_INTERVALS) && !cc.has(SYN_PLAIN_BRACES) &&
          !(cc.pend - cc.pattern == 2 && cc.p == cc.pend)) {
        return compile_interval(cc, cc.p - 1);
      }
      break;
    case '|':
      if (!cc.has(SYN_PLAIN_BAR) && !cc.has(SYN_NO_PLUS_QUESTION_BAR)) {
        return compile_alternation(cc, e);
      }
      break;
    case '+':
    case '?':
      // SYN_NO_PLUS_QUESTION_BAR holds for the escaped form too: never an operator.
      if (cc.has(SYN_ESCAPED_PLUS_QUESTION) && !cc.has(SYN_NO_PLUS_QUESTION_BAR)) {
        return compile_repetition(cc, e, cc.p - 1);
      }
      break;
    case 'w':
    case 'W':
      if (extra) {
        cc.last_operand = cc.b;
        return emit_simple(cc, e == 'w' ? OP_WORD_CHAR : OP_NOT_WORD_CHAR);
      }
      break;
    case '<':
    case '>':
    case 'b':
    case 'B':
    case '`':
    case '\'':
      if (extra) return emit_simple(cc, assertion_escape_opcode(e));
      break;
    default:
      if (e >= '1' && e <= '9' && !cc.has(SYN_NO_BACKREFS)) return compile_backref(cc, e);
      break;
  }
  return compile_literal(cc, cc.fold_byte(e));
}

int compile_element(Compiler& cc) {
  const unsigned char* at = cc.p;
  const unsigned char c = cc.fetch_folded();
  switch (c) {
    case '^':
      if (at == cc.pattern || cc.has(SYN_ANCHORS_ANYWHERE) || caret_is_anchor(cc, at)) {
        return emit_simple(cc, OP_LINE_BEGIN);
      }
      break;
    case '$':
      if (cc.p == cc.pend || cc.has(SYN_ANCHORS_ANYWHERE) || dollar_is_anchor(cc, cc.p)) {
        return emit_simple(cc, OP_LINE_END);
      }
      break;
    case '*':
      return compile_repetition(cc, c, at);
    case '+':
    case '?':
      if (!cc.has(SYN_ESCAPED_PLUS_QUESTION) && !cc.has(SYN_NO_PLUS_QUESTION_BAR)) {
        return compile_repetition(cc, c, at);
      }
      break;
    case '.':
      cc.last_operand = cc.b;
      return emit_simple(cc, OP_ANY_CHAR);
    case '[':
      return compile_bracket(cc);
    case '(':
      if (cc.has(SYN_PLAIN_PARENS)) return open_group(cc);
      break;
    case ')':
      if (cc.has(SYN_PLAIN_PARENS)) return close_group(cc, false);
      break;
    case '|':
      if (cc.has(SYN_PLAIN_BAR) && !cc.has(SYN_NO_PLUS_QUESTION_BAR)) {
        return compile_alternation(cc, c);
      }
      break;
    case '\n':
      if (cc.has(SYN_NEWLINE_ALTERNATES) && !cc.has(SYN_NO_PLUS_QUESTION_BAR)) {
        return compile_alternation(cc, c);
      }
      break;
    case '{':
      if (cc.has(SYN_INTERVALS) && cc.has(SYN_PLAIN_BRACES)) return compile_interval(cc, at);
      break;
    case '\\':
      return compile_escape(cc);
    default:
      break;
  }
  return compile_literal(cc, c);
}

int finish_program(Compiler& cc) {
  if (cc.open_alternative_jump != NONE) {
    if (int e = store_alternative_jump(cc, cc.open_alternative_jump, cc.b)) return e;
  }
  if (cc.stack_count != 0) return REG_EPAREN;
  if (cc.has(SYN_APPEND_SUCCEED)) {
    if (int e = emit_simple(cc, OP_SUCCEED)) return e;
  }
  cc.buf->program_length = cc.b;
  return REG_SUCCESS;
}

int run_compiler(Compiler& cc) {
  PatternBuffer* buf = cc.buf;
  if (buf->program_capacity == 0) {
    auto* block = static_cast<unsigned char*>(try_realloc(buf->program, FIRST_PROGRAM_SIZE));
    if (block == nullptr) return REG_ESPACE;
    buf->program = block;
    buf->program_capacity = FIRST_PROGRAM_SIZE;
  }
  while (cc.p < cc.pend) {
    if (int e = compile_element(cc)) return e;
  }
  return finish_program(cc);
}

}  // namespace

int compile_pattern(const unsigned char* pattern, std::size_t len, SyntaxBits syntax,
                    PatternBuffer* buf) {
  Compiler cc{};
  cc.pattern = pattern;
  cc.p = pattern;
  cc.pend = pattern + len;
  cc.syntax = syntax;
  cc.buf = buf;
  cc.fold = buf->case_fold_table;
  cc.stack = static_cast<GroupFrame*>(try_realloc(nullptr, FIRST_GROUP_STACK * sizeof(GroupFrame)));
  if (cc.stack == nullptr) return REG_ESPACE;
  cc.stack_capacity = FIRST_GROUP_STACK;

  buf->syntax_bits = syntax;
  buf->pattern_flags = static_cast<std::uint8_t>(
      buf->pattern_flags & ~(PF_FIRST_BYTE_MAP_VALID | PF_NOT_AT_LINE_START | PF_NOT_AT_LINE_END));
  buf->program_length = 0;
  buf->re_nsub = 0;

  const int result = run_compiler(cc);
  std::free(cc.stack);
  return result;
}

}  // namespace varn
