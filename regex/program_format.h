// The byte program of a compiled regular expression: opcodes, operands, jump offsets, the
// character-set operand, the instruction shapes and the accessors that reach every operand. The
// only place that defines the format. Tests: tests/regex/program_*.cpp, compile_*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "charset/ctype.h"

namespace varn {

// A program is a sequence of instructions with no header and no terminator: it ends where
// PatternBuffer::program_length ends. An instruction is one opcode byte followed by its operands.
//
// - 16-bit operands are little-endian (low byte first) and signed.
// - A jump offset is a signed 16-bit operand placed directly after the opcode. It counts from the
//   byte just past the offset itself, so the target of an instruction at address a is
//   a + 3 + offset; this holds for the five-byte instructions too, whose offset is their first
//   operand.
// - Group numbers and inner-group counts are unsigned 8-bit.
//
// The program never exceeds MAX_PROGRAM_SIZE bytes, so every address fits a 16-bit field; a jump
// distance or a count that would not fit its signed 16-bit field is refused by write_offset16
// and the compiler reports REG_ETOOBIG instead of writing a truncated value.

// Largest program buffer: the 16-bit design's limit, kept so that every address fits 16 bits.
constexpr std::size_t MAX_PROGRAM_SIZE = 65500;
// Highest group number that gets OP_GROUP_START / OP_GROUP_END (the group field is 8-bit).
constexpr std::size_t MAX_GROUP_OPS = 255;
// Largest interval bound, and the value of an omitted upper bound (signed 16-bit counts).
constexpr long REPEAT_MAX = 32767;
// Most bytes of text in one OP_EXACT_N (the count field is 8-bit).
constexpr std::size_t EXACT_MAX = 255;

enum RegexOpcode : std::uint8_t {
  OP_NO_OP = 0,               // no operands; length 1; never compiled
  OP_SUCCEED = 1,             // no operands; length 1; program end under SYN_APPEND_SUCCEED
  OP_EXACT_N = 2,             // count n (1..255), then n bytes of text; length 2 + n
  OP_ANY_CHAR = 3,            // no operands; length 1; "."
  OP_CHARSET = 4,             // charset operand (below); length 1 + operand length
  OP_CHARSET_NOT = 5,         // charset operand (below); length 1 + operand length; "[^...]"
  OP_GROUP_START = 6,         // group g (1..255), inner count k (8-bit); length 3
  OP_GROUP_END = 7,           // group g (1..255), inner count k (8-bit); length 3
  OP_BACKREF = 8,             // group g (1..9); length 2
  OP_LINE_BEGIN = 9,          // no operands; length 1; "^"
  OP_LINE_END = 10,           // no operands; length 1; "$"
  OP_BUF_BEGIN = 11,          // no operands; length 1; "\`"
  OP_BUF_END = 12,            // no operands; length 1; "\'"
  OP_JUMP = 13,               // jump offset; length 3
  OP_JUMP_PAST_ALT = 14,      // jump offset; length 3; end of every alternative but the last
  OP_ON_FAIL_JUMP = 15,       // jump offset; length 3
  OP_ON_FAIL_KEEP_JUMP = 16,  // jump offset; length 3; newline-bounded ".*" loop
  OP_POP_FAIL_JUMP = 17,      // jump offset; length 3; only written by the matcher
  OP_MAYBE_POP_JUMP = 18,     // jump offset; length 3; end of a "*" or "+" loop
  OP_DUMMY_FAIL_JUMP = 19,    // jump offset (always 3); length 3; start of a "+" loop
  OP_PUSH_DUMMY_FAIL = 20,    // no operands; length 1; close of a group holding alternatives
  OP_SUCCEED_N = 21,          // jump offset, count (signed 16-bit); length 5
  OP_JUMP_N = 22,             // jump offset, count (signed 16-bit); length 5
  OP_SET_NUMBER_AT = 23,      // offset to a count operand, value (signed 16-bit); length 5
  OP_WORD_CHAR = 24,          // no operands; length 1; "\w"
  OP_NOT_WORD_CHAR = 25,      // no operands; length 1; "\W"
  OP_WORD_BEGIN = 26,         // no operands; length 1; "\<"
  OP_WORD_END = 27,           // no operands; length 1; "\>"
  OP_WORD_BOUND = 28,         // no operands; length 1; "\b"
  OP_NOT_WORD_BOUND = 29,     // no operands; length 1; "\B"
};
constexpr unsigned OPCODE_COUNT = 30;

// The operand shapes, for the walker, the dump and the checker.
enum OperandShape : std::uint8_t {
  SHAPE_NONE,        // opcode only
  SHAPE_EXACT,       // count n, n bytes
  SHAPE_CHARSET,     // charset operand
  SHAPE_GROUP,       // group number, inner count
  SHAPE_BACKREF,     // group number
  SHAPE_JUMP,        // jump offset
  SHAPE_JUMP_COUNT,  // jump offset, count
  SHAPE_SET_NUMBER,  // offset to a count operand, value
};

// Where control goes when an instruction succeeds, one rule per instruction kind; the failure
// points an instruction pushes are the matcher's business.
enum OpcodeStep : std::uint8_t {
  STEP_NEXT,    // the next instruction
  STEP_JUMP,    // its jump target
  STEP_BRANCH,  // the next instruction, or (through a failure point or a count) its jump target
  STEP_END,     // the end of the program: the match succeeds
};

// What an instruction does, as bits of the property column; the search plan, the group analysis
// and the matcher read them instead of lists of their own.
enum OpcodeProperty : std::uint8_t {
  OPP_NONE = 0,        // none of the bits below
  OPP_CONSUMES = 1,    // takes one character or a text, or fails: "a", ".", "[...]", "\w", "\W"
  OPP_ZERO_WIDTH = 2,  // no operand, consumes nothing, goes on or fails: no-op, anchors, "\<" ...
  OPP_LOOP_JUMP = 4,   // the jump at the end of a loop's body, back to its OP_ON_FAIL_JUMP
  OPP_PUSHES_FAILURE = 8,  // may push a failure point of its own when it runs
};

// Whole instruction length in bytes that a shape fixes; 0 for the variable shapes (the text of
// OP_EXACT_N, the charset operand), whose length instruction_length reads from the operands.
constexpr std::uint8_t shape_length(OperandShape shape) {
  switch (shape) {
    case SHAPE_NONE:
      return 1;
    case SHAPE_BACKREF:
      return 2;
    case SHAPE_GROUP:
    case SHAPE_JUMP:
      return 3;
    case SHAPE_JUMP_COUNT:
    case SHAPE_SET_NUMBER:
      return 5;
    case SHAPE_EXACT:
    case SHAPE_CHARSET:
      break;
  }
  return 0;
}

struct OpcodeInfo {
  RegexOpcode code;
  const char* name;
  OperandShape shape;  // also fixes the length: shape_length
  OpcodeStep step;
  std::uint8_t properties;  // OpcodeProperty bits
};

// One row per opcode: code, name, operand shape, step rule, properties.
constexpr OpcodeInfo opcode_table[] = {
    {OP_NO_OP, "OP_NO_OP", SHAPE_NONE, STEP_NEXT, OPP_ZERO_WIDTH},
    {OP_SUCCEED, "OP_SUCCEED", SHAPE_NONE, STEP_END, OPP_NONE},
    {OP_EXACT_N, "OP_EXACT_N", SHAPE_EXACT, STEP_NEXT, OPP_CONSUMES},
    {OP_ANY_CHAR, "OP_ANY_CHAR", SHAPE_NONE, STEP_NEXT, OPP_CONSUMES},
    {OP_CHARSET, "OP_CHARSET", SHAPE_CHARSET, STEP_NEXT, OPP_CONSUMES},
    {OP_CHARSET_NOT, "OP_CHARSET_NOT", SHAPE_CHARSET, STEP_NEXT, OPP_CONSUMES},
    {OP_GROUP_START, "OP_GROUP_START", SHAPE_GROUP, STEP_NEXT, OPP_NONE},
    {OP_GROUP_END, "OP_GROUP_END", SHAPE_GROUP, STEP_NEXT, OPP_NONE},
    {OP_BACKREF, "OP_BACKREF", SHAPE_BACKREF, STEP_NEXT, OPP_NONE},
    {OP_LINE_BEGIN, "OP_LINE_BEGIN", SHAPE_NONE, STEP_NEXT, OPP_ZERO_WIDTH},
    {OP_LINE_END, "OP_LINE_END", SHAPE_NONE, STEP_NEXT, OPP_ZERO_WIDTH},
    {OP_BUF_BEGIN, "OP_BUF_BEGIN", SHAPE_NONE, STEP_NEXT, OPP_ZERO_WIDTH},
    {OP_BUF_END, "OP_BUF_END", SHAPE_NONE, STEP_NEXT, OPP_ZERO_WIDTH},
    {OP_JUMP, "OP_JUMP", SHAPE_JUMP, STEP_JUMP, OPP_LOOP_JUMP},
    {OP_JUMP_PAST_ALT, "OP_JUMP_PAST_ALT", SHAPE_JUMP, STEP_JUMP, OPP_NONE},
    {OP_ON_FAIL_JUMP, "OP_ON_FAIL_JUMP", SHAPE_JUMP, STEP_BRANCH, OPP_PUSHES_FAILURE},
    {OP_ON_FAIL_KEEP_JUMP, "OP_ON_FAIL_KEEP_JUMP", SHAPE_JUMP, STEP_BRANCH, OPP_PUSHES_FAILURE},
    {OP_POP_FAIL_JUMP, "OP_POP_FAIL_JUMP", SHAPE_JUMP, STEP_JUMP, OPP_LOOP_JUMP},
    {OP_MAYBE_POP_JUMP, "OP_MAYBE_POP_JUMP", SHAPE_JUMP, STEP_JUMP, OPP_LOOP_JUMP},
    {OP_DUMMY_FAIL_JUMP, "OP_DUMMY_FAIL_JUMP", SHAPE_JUMP, STEP_JUMP, OPP_PUSHES_FAILURE},
    {OP_PUSH_DUMMY_FAIL, "OP_PUSH_DUMMY_FAIL", SHAPE_NONE, STEP_NEXT, OPP_PUSHES_FAILURE},
    {OP_SUCCEED_N, "OP_SUCCEED_N", SHAPE_JUMP_COUNT, STEP_BRANCH, OPP_PUSHES_FAILURE},
    {OP_JUMP_N, "OP_JUMP_N", SHAPE_JUMP_COUNT, STEP_BRANCH, OPP_NONE},
    {OP_SET_NUMBER_AT, "OP_SET_NUMBER_AT", SHAPE_SET_NUMBER, STEP_NEXT, OPP_NONE},
    {OP_WORD_CHAR, "OP_WORD_CHAR", SHAPE_NONE, STEP_NEXT, OPP_CONSUMES},
    {OP_NOT_WORD_CHAR, "OP_NOT_WORD_CHAR", SHAPE_NONE, STEP_NEXT, OPP_CONSUMES},
    {OP_WORD_BEGIN, "OP_WORD_BEGIN", SHAPE_NONE, STEP_NEXT, OPP_ZERO_WIDTH},
    {OP_WORD_END, "OP_WORD_END", SHAPE_NONE, STEP_NEXT, OPP_ZERO_WIDTH},
    {OP_WORD_BOUND, "OP_WORD_BOUND", SHAPE_NONE, STEP_NEXT, OPP_ZERO_WIDTH},
    {OP_NOT_WORD_BOUND, "OP_NOT_WORD_BOUND", SHAPE_NONE, STEP_NEXT, OPP_ZERO_WIDTH},
};
static_assert(std::size(opcode_table) == OPCODE_COUNT, "one row per opcode");

constexpr bool opcode_table_in_order() {
  for (unsigned i = 0; i < OPCODE_COUNT; ++i) {
    if (opcode_table[i].code != i) return false;
  }
  return true;
}
static_assert(opcode_table_in_order(), "row i describes opcode i");

// The columns agree with the operand shapes: a jumping step needs a jump operand, a zero-width
// test has no operand, and a loop jump always jumps.
constexpr bool opcode_columns_agree() {
  for (const OpcodeInfo& row : opcode_table) {
    const bool jump_operand = row.shape == SHAPE_JUMP || row.shape == SHAPE_JUMP_COUNT;
    if ((row.step == STEP_JUMP || row.step == STEP_BRANCH) != jump_operand) return false;
    if ((row.properties & OPP_ZERO_WIDTH) != 0 && row.shape != SHAPE_NONE) return false;
    if ((row.properties & OPP_LOOP_JUMP) != 0 && row.step != STEP_JUMP) return false;
    if ((row.properties & OPP_CONSUMES) != 0 && (row.properties & OPP_ZERO_WIDTH) != 0) {
      return false;
    }
  }
  return true;
}
static_assert(opcode_columns_agree(), "step rules and properties follow the operand shapes");
static_assert(opcode_table[OP_EXACT_N].properties == OPP_CONSUMES &&
                  opcode_table[OP_NOT_WORD_CHAR].properties == OPP_CONSUMES &&
                  opcode_table[OP_BACKREF].properties == OPP_NONE,
              "a back reference may match the empty text, so it is not counted as consuming");

// ---------------------------------------------------------------------------------------------
// The character-set operand of OP_CHARSET and OP_CHARSET_NOT, from the byte after the opcode:
//
//   +-----+----------------+---------+------------------------------------------+
//   |  L  | bitmap, L bytes| N (LE)  | N ranges: start (4, BE), end (4, BE)      |
//   +-----+----------------+---------+------------------------------------------+
//   0     1                1+L       3+L                                3+L+8N
//
// Bit (c & 7) of bitmap byte (c >> 3), least significant bit first, is set when the single-byte
// code c is a member. The bitmap holds the codes below charset_bitmap_limit (128 in UTF8, 256
// otherwise); the range list holds inclusive CharCode ranges from that limit up (from 0x8000 in
// ASCII, EUC and SJIS, from 0x80 in UTF8). Invariants kept by the compiler:
// - no bit of a lead byte of the set in force is ever set;
// - trailing zero bytes of the bitmap are dropped (L is the index of the last non-zero byte plus
//   one; 0 for a set without single-byte members);
// - ranges are sorted by start, and no two overlap or touch (adjacent ranges are merged);
// - under REG_ICASE every single-byte member is present in its folded form (the matcher tests
//   the folded byte); "[:upper:]" and "[:lower:]" set both cases of every letter;
// - OP_CHARSET_NOT compiled under SYN_NOT_LIST_NEWLINE has the newline bit (byte 1, bit 2) set.
// The instruction is 1 + 1 + L + 2 + 8N bytes long.
//
// While a bracket expression is compiled the operand has its working layout: L = 32, the full
// bitmap, then N and the list (regex/charset_builder.h); charset_finish compacts it.

constexpr std::size_t CHARSET_BITMAP_BYTES = 32;  // 256 bits
constexpr std::size_t CODE_RANGE_BYTES = 8;       // start and end, 4 bytes each
// Bytes of the working operand before the first range: length byte, full bitmap, count.
constexpr std::size_t CHARSET_WORK_HEADER = 1 + CHARSET_BITMAP_BYTES + 2;

// Codes below this limit are bitmap members, codes from it up range-list members, in the
// character set `kind` the program was compiled for.
inline CharCode charset_bitmap_limit(CtypeKind kind) {
  return kind == UTF8 ? 0x80 : 0x100;
}

// ---------------------------------------------------------------------------------------------
// Shapes the compiler lays out (A, B, C compiled operands; "->" names a jump target). The matcher
// relies on them when it rewrites OP_MAYBE_POP_JUMP.
//
//   A*      OP_ON_FAIL_JUMP -> after | A | OP_MAYBE_POP_JUMP -> the OP_ON_FAIL_JUMP
//   A+      OP_DUMMY_FAIL_JUMP -> A (offset 3) | OP_ON_FAIL_JUMP -> after | A |
//           OP_MAYBE_POP_JUMP -> the OP_ON_FAIL_JUMP
//   A?      OP_ON_FAIL_JUMP -> after | A
//   .*\n    (newline follows, SYN_DOT_NEWLINE clear)
//           OP_ON_FAIL_KEEP_JUMP -> after | A | OP_JUMP -> A
//   A{0}    OP_JUMP -> after | A
//   A{m,1}  OP_SET_NUMBER_AT -> count of the OP_SUCCEED_N, value m | OP_SUCCEED_N -> after,
//           count m | A
//   A{m,n}, n >= 2:
//           OP_SET_NUMBER_AT -> count of the OP_JUMP_N, value n-1 |
//           OP_SET_NUMBER_AT -> count of the OP_SUCCEED_N, value m |
//           OP_SUCCEED_N -> after, count m | A | OP_JUMP_N -> the OP_SUCCEED_N, count n-1
//   A|B|C   OP_ON_FAIL_JUMP -> B | A | OP_JUMP_PAST_ALT -> the next OP_JUMP_PAST_ALT |
//           OP_ON_FAIL_JUMP -> C | B | OP_JUMP_PAST_ALT -> end of program | C
//   (A|B)   OP_GROUP_START g k | OP_ON_FAIL_JUMP -> B | A | OP_JUMP_PAST_ALT -> the
//           OP_PUSH_DUMMY_FAIL | B | OP_PUSH_DUMMY_FAIL | OP_GROUP_END g k
//   (A)     OP_GROUP_START g k | A | OP_GROUP_END g k
//
// The operand of a repetition is everything compiled since the start of the last operand: one
// OP_EXACT_N holding just the last character, OP_ANY_CHAR, a charset, a back reference, "\w" /
// "\W", or a whole group; an anchor between operand and operator is inside it. Stacked operators
// ("a**", "a+?") make one construct. An interval with no operand under SYN_REPEAT_ANYWHERE has
// an empty A. k, the same in both group instructions, counts the groups opened inside the group.
//
// Operands the matcher rewrites while running (the program stays valid for later matches):
// - the counts of OP_SUCCEED_N and OP_JUMP_N are live: the matcher decrements them and
//   OP_SET_NUMBER_AT restores them (its offset points at the count, counted like a jump offset);
// - the opcode of an OP_MAYBE_POP_JUMP may be replaced by another jump opcode (OP_POP_FAIL_JUMP
//   or OP_JUMP) with the same offset.

// ---------------------------------------------------------------------------------------------
// Operand accessors and writers. Nothing else does offset arithmetic on a program: the compiler,
// the charset builder, the matcher, its memo, the group analysis, the search plan, the dump and
// the checker find an operand through these, and step from one instruction to the next by the
// lengths below or by instruction_length.

// The row of opcode `op`, or null when `op` is not an opcode.
inline const OpcodeInfo* opcode_info(unsigned op) {
  return op < OPCODE_COUNT ? &opcode_table[op] : nullptr;
}

// Whether opcode `op` has every property of `bits` (an unknown opcode has none).
inline bool opcode_has(unsigned op, std::uint8_t bits) {
  return op < OPCODE_COUNT && (opcode_table[op].properties & bits) == bits;
}
// Whether opcode `op` may follow a group end as the jump that closes a repeated group: a loop
// jump, the OP_DUMMY_FAIL_JUMP of a "+" loop, or the OP_JUMP_N of an interval. The empty-pass
// exit of a group applies only there.
inline bool closes_group_loop(unsigned op) {
  return opcode_has(op, OPP_LOOP_JUMP) || op == OP_DUMMY_FAIL_JUMP || op == OP_JUMP_N;
}
// The step rule of opcode `op`; an unknown opcode goes nowhere (STEP_END).
inline OpcodeStep opcode_step(unsigned op) {
  return op < OPCODE_COUNT ? opcode_table[op].step : STEP_END;
}

// Length of an instruction with opcode `op` when its shape fixes it; 0 for the variable shapes
// (OP_EXACT_N, the charsets) and for an unknown opcode.
inline std::size_t fixed_length(unsigned op) {
  return op < OPCODE_COUNT ? shape_length(opcode_table[op].shape) : 0;
}

// Lengths of the fixed instruction shapes: a jump, a jump with a count, a back reference.
constexpr std::size_t JUMP_LENGTH = shape_length(opcode_table[OP_JUMP].shape);
constexpr std::size_t JUMP_COUNT_LENGTH = shape_length(opcode_table[OP_JUMP_N].shape);
constexpr std::size_t BACKREF_LENGTH = shape_length(opcode_table[OP_BACKREF].shape);
constexpr std::size_t GROUP_LENGTH = shape_length(opcode_table[OP_GROUP_START].shape);
// Bytes of an OP_EXACT_N before its text: the opcode and the count.
constexpr std::size_t EXACT_HEADER = 2;
// The opcode byte alone: the length of an instruction without operands.
constexpr std::size_t OPCODE_BYTES = 1;
// Bytes of a 16-bit operand (a jump offset, a count or a value).
constexpr std::size_t OPERAND16_BYTES = 2;

// The address of the count (or value) operand of the five-byte instruction at `at`, which the
// matcher rewrites and OP_SET_NUMBER_AT targets (read_count_operand reads the count there).
inline std::size_t count_operand_at(std::size_t at) {
  return at + 3;
}

// The operands of OP_EXACT_N at `at`: the count of its text and the text.
inline std::size_t exact_length(const unsigned char* program, std::size_t at) {
  return program[at + 1];
}
inline const unsigned char* exact_text(const unsigned char* program, std::size_t at) {
  return program + at + EXACT_HEADER;
}
// The operands of OP_GROUP_START / OP_GROUP_END at `at`, and of OP_BACKREF.
inline unsigned group_number(const unsigned char* program, std::size_t at) {
  return program[at + 1];
}
inline unsigned group_inner_count(const unsigned char* program, std::size_t at) {
  return program[at + 2];
}
// The address of the inner count of the group instruction at `at`, which the compiler fills in
// when the group closes.
inline std::size_t group_inner_count_at(std::size_t at) {
  return at + 2;
}
inline unsigned backref_group(const unsigned char* program, std::size_t at) {
  return program[at + 1];
}
// Writers of the 8-bit operands of an instruction being built at `instruction`: the group number
// and inner count of OP_GROUP_START / OP_GROUP_END, the group of OP_BACKREF. The caller has
// checked that each value fits 8 bits.
inline void write_group_operands(unsigned char* instruction, unsigned group, unsigned inner) {
  instruction[1] = static_cast<unsigned char>(group);
  instruction[2] = static_cast<unsigned char>(inner);
}
inline void write_backref_group(unsigned char* instruction, unsigned group) {
  instruction[1] = static_cast<unsigned char>(group);
}
// The charset operand of OP_CHARSET / OP_CHARSET_NOT at `at`, and its address.
inline const unsigned char* charset_operand(const unsigned char* program, std::size_t at) {
  return program + at + 1;
}
inline std::size_t charset_operand_at(std::size_t at) {
  return at + 1;
}

// Signed 16-bit little-endian operand at `p`.
inline int read_offset16(const unsigned char* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// Writes `value` at `p` as a signed 16-bit little-endian operand. Returns false, writing nothing,
// when the value does not fit (the caller reports REG_ETOOBIG).
inline bool write_offset16(unsigned char* p, std::ptrdiff_t value) {
  if (value < INT16_MIN || value > INT16_MAX) return false;
  const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  p[0] = static_cast<unsigned char>(bits & 0xFF);
  p[1] = static_cast<unsigned char>(bits >> 8);
  return true;
}

// The offset that makes an instruction at `at` jump to `target` (both addresses in the program).
inline std::ptrdiff_t jump_offset(std::size_t at, std::size_t target) {
  return static_cast<std::ptrdiff_t>(target) - static_cast<std::ptrdiff_t>(at + 3);
}

// The target address of the jump (or OP_SET_NUMBER_AT) instruction at address `at`; may lie
// outside the program when the program is corrupt (the checker tests that).
inline std::ptrdiff_t jump_target(const unsigned char* program, std::size_t at) {
  return static_cast<std::ptrdiff_t>(at) + 3 + read_offset16(program + at + 1);
}

// The second 16-bit operand (count or value) of a five-byte instruction at `at`.
inline int read_count16(const unsigned char* program, std::size_t at) {
  return read_offset16(program + at + 3);
}
// The count at the count address `count_at` (see count_operand_at).
inline int read_count_operand(const unsigned char* program, std::size_t count_at) {
  return read_offset16(program + count_at);
}
// Writers of the 16-bit operands of the instruction whose opcode byte is at `instruction`: the
// jump offset, and the count or value of a five-byte instruction. False, writing nothing, when
// the value does not fit (the caller reports REG_ETOOBIG).
inline bool write_jump_operand(unsigned char* instruction, std::ptrdiff_t offset) {
  return write_offset16(instruction + 1, offset);
}
inline bool write_count_operand(unsigned char* instruction, std::ptrdiff_t value) {
  return write_offset16(instruction + 3, value);
}
// The writable operands of an instruction being built at `instruction`: the count byte of an
// OP_EXACT_N, the charset operand of OP_CHARSET / OP_CHARSET_NOT.
inline unsigned char* exact_count_byte(unsigned char* instruction) {
  return instruction + 1;
}
inline unsigned char* charset_operand_of(unsigned char* instruction) {
  return instruction + 1;
}

// The jump offset of the instruction at `at` (the first 16-bit operand).
inline int jump_offset_at(const unsigned char* program, std::size_t at) {
  return read_offset16(program + at + 1);
}

// Charset operand at `operand` (the byte after the opcode).
inline std::size_t charset_bitmap_length(const unsigned char* operand) {
  return operand[0];
}
inline const unsigned char* charset_bitmap(const unsigned char* operand) {
  return operand + 1;
}
inline std::size_t charset_range_count(const unsigned char* operand) {
  const unsigned char* n = operand + 1 + operand[0];
  return static_cast<std::size_t>(n[0] | (n[1] << 8));
}
inline const unsigned char* charset_ranges(const unsigned char* operand) {
  return operand + 1 + operand[0] + 2;
}
// Bytes of the whole operand: length byte, bitmap, count, list.
inline std::size_t charset_operand_length(const unsigned char* operand) {
  return 1 + charset_bitmap_length(operand) + 2 + CODE_RANGE_BYTES * charset_range_count(operand);
}
// Whether the bitmap holds single-byte code `c` (0..255); bytes past the stored length are 0.
inline bool charset_bitmap_has(const unsigned char* operand, unsigned c) {
  const std::size_t byte = c >> 3;
  return byte < charset_bitmap_length(operand) && ((operand[1 + byte] >> (c & 7)) & 1) != 0;
}

// Writers of a charset operand at `operand`, for the builder. They follow the stored bitmap
// length L, so they serve the working layout (L = 32) and the compacted one alike; a writer of
// the count or the list needs the room its layout says.
constexpr std::size_t CHARSET_COUNT_BYTES = 2;  // the 16-bit range count
inline unsigned char* charset_bitmap_of(unsigned char* operand) {
  return operand + 1;
}
inline void set_charset_bitmap_length(unsigned char* operand, std::size_t length) {
  operand[0] = static_cast<unsigned char>(length);
}
// Sets the bit of single-byte code `c`; its byte c >> 3 lies within the stored length.
inline void charset_bitmap_set(unsigned char* operand, unsigned c) {
  unsigned char* byte = operand + 1 + (c >> 3);
  *byte = static_cast<unsigned char>(*byte | (1u << (c & 7)));
}
// The count field (and the list behind it), where the stored length puts them.
inline unsigned char* charset_count_field(unsigned char* operand) {
  return operand + 1 + operand[0];
}
inline void write_charset_range_count(unsigned char* operand, std::size_t n) {
  unsigned char* field = charset_count_field(operand);
  field[0] = static_cast<unsigned char>(n & 0xFF);
  field[1] = static_cast<unsigned char>((n >> 8) & 0xFF);
}
inline unsigned char* charset_ranges_of(unsigned char* operand) {
  return charset_count_field(operand) + CHARSET_COUNT_BYTES;
}
// Bytes of the count and a list of `n` ranges.
constexpr std::size_t charset_count_and_list_bytes(std::size_t n) {
  return CHARSET_COUNT_BYTES + CODE_RANGE_BYTES * n;
}
// Bytes of a whole OP_CHARSET instruction in the working layout with room for `n` ranges.
constexpr std::size_t charset_work_instruction_length(std::size_t n) {
  return 1 + 1 + CHARSET_BITMAP_BYTES + charset_count_and_list_bytes(n);
}

// Big-endian 32-bit code at `p` (one end of a CodeRange) and its writer.
inline CharCode read_code32(const unsigned char* p) {
  return (static_cast<CharCode>(p[0]) << 24) | (static_cast<CharCode>(p[1]) << 16) |
         (static_cast<CharCode>(p[2]) << 8) | static_cast<CharCode>(p[3]);
}
inline void write_code32(unsigned char* p, CharCode code) {
  p[0] = static_cast<unsigned char>(code >> 24);
  p[1] = static_cast<unsigned char>(code >> 16);
  p[2] = static_cast<unsigned char>(code >> 8);
  p[3] = static_cast<unsigned char>(code);
}
// Start and end of range `i` of a list starting at `ranges`.
inline CharCode charset_range_start(const unsigned char* ranges, std::size_t i) {
  return read_code32(ranges + CODE_RANGE_BYTES * i);
}
inline CharCode charset_range_end(const unsigned char* ranges, std::size_t i) {
  return read_code32(ranges + CODE_RANGE_BYTES * i + 4);
}
// Range `i` of a list starting at `ranges`, and the address of that range.
inline void write_charset_range(unsigned char* ranges, std::size_t i, CharCode start,
                                CharCode end) {
  write_code32(ranges + CODE_RANGE_BYTES * i, start);
  write_code32(ranges + CODE_RANGE_BYTES * i + 4, end);
}
inline unsigned char* charset_range_at(unsigned char* ranges, std::size_t i) {
  return ranges + CODE_RANGE_BYTES * i;
}

// Length of the instruction at `at` given the `length` bytes of the program, or 0 when the opcode
// is unknown or the instruction (with its variable operands) would run past the end.
inline std::size_t instruction_length(const unsigned char* program, std::size_t length,
                                      std::size_t at) {
  if (at >= length) return 0;
  const OpcodeInfo* info = opcode_info(program[at]);
  if (info == nullptr) return 0;
  std::size_t n = shape_length(info->shape);
  if (info->shape == SHAPE_EXACT) {
    if (at + 2 > length) return 0;
    n = 2 + static_cast<std::size_t>(program[at + 1]);
  } else if (info->shape == SHAPE_CHARSET) {
    if (at + 2 > length) return 0;
    const std::size_t bitmap = program[at + 1];
    if (at + 2 + bitmap + 2 > length) return 0;
    n = 1 + charset_operand_length(program + at + 1);
  }
  return at + n <= length ? n : 0;
}

}  // namespace varn
