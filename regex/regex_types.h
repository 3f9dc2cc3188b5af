// The records and constants every stage of the regular-expression engine shares: PatternBuffer
// (the regex_t of the interface), regmatch_t, the syntax bits and sets, the interface flags and the
// error codes. Records and constants only; tests: tests/regex/compile_*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn {

// A set of syntax bits steering the compiler (bits 0-6, 8-19) and the matcher (bits 6, 7).
using SyntaxBits = std::uint32_t;

constexpr SyntaxBits SYN_BACKSLASH_IN_BRACKETS = 0x1;  // "\" quotes the next byte inside [...]
constexpr SyntaxBits SYN_ESCAPED_PLUS_QUESTION = 0x2;  // "\+" "\?" operators, "+" "?" literal
constexpr SyntaxBits SYN_CLASS_NAMES = 0x4;            // "[:name:]" inside bracket expressions
constexpr SyntaxBits SYN_ANCHORS_ANYWHERE = 0x8;       // "^" and "$" anchor wherever they stand
constexpr SyntaxBits SYN_REPEAT_ANYWHERE = 0x10;  // operator with no operand applies to nothing
constexpr SyntaxBits SYN_REPEAT_NEEDS_OPERAND = 0x20;   // operator with no operand is error 13
constexpr SyntaxBits SYN_DOT_NEWLINE = 0x40;            // "." matches a newline
constexpr SyntaxBits SYN_DOT_NOT_NUL = 0x80;            // "." does not match NUL
constexpr SyntaxBits SYN_NOT_LIST_NEWLINE = 0x100;      // "[^...]" never matches a newline
constexpr SyntaxBits SYN_INTERVALS = 0x200;             // intervals are recognised
constexpr SyntaxBits SYN_NO_PLUS_QUESTION_BAR = 0x400;  // "+", "?" and alternation never operators
constexpr SyntaxBits SYN_NEWLINE_ALTERNATES = 0x800;    // a pattern newline separates alternatives
constexpr SyntaxBits SYN_PLAIN_BRACES = 0x1000;         // "{" "}" intervals; bad interval literal
constexpr SyntaxBits SYN_PLAIN_PARENS = 0x2000;         // "(" ")" groups, "\(" "\)" literal
constexpr SyntaxBits SYN_NO_BACKREFS = 0x4000;          // "\1".."\9" are literal digits
constexpr SyntaxBits SYN_PLAIN_BAR = 0x8000;            // "|" alternates, "\|" literal
constexpr SyntaxBits SYN_REVERSED_RANGE_ERROR = 0x10000;  // "[z-a]" is error 11, else adds nothing
constexpr SyntaxBits SYN_LONE_RPAREN_LITERAL = 0x20000;   // unopened ")" is literal, else error 16
constexpr SyntaxBits SYN_APPEND_SUCCEED = 0x40000;        // program ends with OP_SUCCEED
constexpr SyntaxBits SYN_NO_EXTRA_ESCAPES =
    0x80000;  // "\w" "\W" "\<" "\>" "\b" "\B" "\`" "\'" literal

// The two syntax sets regcomp chooses between (basic, and extended under REG_EXTENDED).
constexpr SyntaxBits SYNTAX_BASIC = 0x000102C6;
constexpr SyntaxBits SYNTAX_EXTENDED = 0x0003B2DC;
static_assert(SYNTAX_BASIC == (SYN_ESCAPED_PLUS_QUESTION | SYN_CLASS_NAMES | SYN_DOT_NEWLINE |
                               SYN_DOT_NOT_NUL | SYN_INTERVALS | SYN_REVERSED_RANGE_ERROR));
static_assert(SYNTAX_EXTENDED ==
              (SYN_CLASS_NAMES | SYN_ANCHORS_ANYWHERE | SYN_REPEAT_ANYWHERE | SYN_DOT_NEWLINE |
               SYN_DOT_NOT_NUL | SYN_INTERVALS | SYN_PLAIN_BRACES | SYN_PLAIN_PARENS |
               SYN_PLAIN_BAR | SYN_REVERSED_RANGE_ERROR | SYN_LONE_RPAREN_LITERAL));

// Flags of regcomp (cflags) and of regexec (eflags); other bits are ignored.
// The C library's regex header, which some third-party headers (the test framework's) pull in,
// defines these six names as macros with the same values; they are replaced by the constants
// here. Where that header comes in after this one, the unqualified names still mean these values.
#undef REG_EXTENDED
#undef REG_ICASE
#undef REG_NEWLINE
#undef REG_NOSUB
#undef REG_NOTBOL
#undef REG_NOTEOL
constexpr int REG_EXTENDED = 1;
constexpr int REG_ICASE = 2;
constexpr int REG_NEWLINE = 4;
constexpr int REG_NOSUB = 8;
constexpr int REG_NOTBOL = 1;
constexpr int REG_NOTEOL = 2;

// Error codes: results of regcomp, regexec and compile_pattern, and indexes of regerror's texts
// (regex/error_codes.h). 2 and 3 are never produced; 1 only by regexec; 16 only by the compiler,
// and regcomp reports it as 8.
enum RegexError : int {
  REG_SUCCESS = 0,
  REG_NOMATCH = 1,
  REG_BADPAT = 2,
  REG_ECOLLATE = 3,
  REG_ECTYPE = 4,
  REG_EESCAPE = 5,
  REG_ESUBREG = 6,
  REG_EBRACK = 7,
  REG_EPAREN = 8,
  REG_EBRACE = 9,
  REG_BADBR = 10,
  REG_ERANGE = 11,
  REG_ESPACE = 12,
  REG_BADRPT = 13,
  REG_EPREMATURE = 14,
  REG_ETOOBIG = 15,
  REG_ECLOSEPAREN = 16,
};
constexpr int REG_ERROR_COUNT = 17;  // codes 0..16

// Bits of PatternBuffer::pattern_flags.
constexpr std::uint8_t PF_CAN_MATCH_EMPTY = 0x01;       // never computed nor read
constexpr std::uint8_t PF_REGISTER_POLICY = 0x06;       // mask; values REGISTERS_* shifted by 1
constexpr std::uint8_t PF_FIRST_BYTE_MAP_VALID = 0x08;  // cleared by the compiler, never set
constexpr std::uint8_t PF_NO_POSITIONS = 0x10;          // REG_NOSUB
constexpr std::uint8_t PF_NOT_AT_LINE_START = 0x20;     // REG_NOTBOL, on regexec's private copy
constexpr std::uint8_t PF_NOT_AT_LINE_END = 0x40;       // REG_NOTEOL, on regexec's private copy
constexpr std::uint8_t PF_NEWLINE_IS_LINE_EDGE = 0x80;  // REG_NEWLINE
constexpr unsigned PF_REGISTER_POLICY_SHIFT = 1;
constexpr std::uint8_t REGISTERS_UNALLOCATED = 0;
constexpr std::uint8_t REGISTERS_GROWABLE = 1;
constexpr std::uint8_t REGISTERS_FIXED = 2;

// A compiled regular expression. The program bytes are laid out as regex/program_format.h says.
// The program and the case-fold table are owned by the record and come from std::malloc /
// std::realloc (the compiler reports an exhausted heap as REG_ESPACE instead of ending the run),
// so they are released with std::free.
struct PatternBuffer {
  unsigned char* program;          // null until compiled
  std::size_t program_capacity;    // bytes allocated; never above MAX_PROGRAM_SIZE
  std::size_t program_length;      // bytes in use after a successful compilation
  SyntaxBits syntax_bits;          // the syntax the program was compiled under
  unsigned char* first_byte_map;   // null until the first search builds the search plan
  unsigned char* case_fold_table;  // 256 bytes under REG_ICASE, else null
  std::size_t re_nsub;             // groups in the pattern, also those above 255
  std::uint8_t pattern_flags;      // PF_ bits above
};

// Offsets in a subject.
using regoff_t = std::ptrdiff_t;

// One match register: offsets of the first byte and just past the last byte of the match (entry
// 0) or of group k (entry k); both -1 for a group that took no part and for unused entries.
struct regmatch_t {
  regoff_t rm_so;
  regoff_t rm_eo;
};

}  // namespace varn
