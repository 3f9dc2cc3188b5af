// The programs the compiler produces, as hand-derived dumps (addresses and jump targets worked
// out from the instruction lengths and the offset rule) and, for a few, as exact bytes.
#include <gtest/gtest.h>

#include <string>

#include "regex/program_check.h"
#include "tests/regex/compile_support.h"

namespace varn {
namespace {

using varn_compile_test::compile_for_test;
using varn_compile_test::CompileMode;
using varn_compile_test::dump_of;

// One pattern and the text its program must dump to. All members are plain pointers and values, so
// the tables are constant arrays, and a new case needs only a new row.
struct DumpCase {
  // Shown through SCOPED_TRACE when a check fails, so it should tell the case apart from its
  // neighbours in the same table.
  const char* name;
  // Turned into a string_view by compile_for_test, so its length is found by the terminating NUL
  // and a pattern in these tables cannot contain a NUL byte.
  const char* pattern;
  // The syntax before the mode is applied. Under a newline mode compile_for_test removes one bit
  // and adds another, so the compiler then sees a different value from the one in the row.
  SyntaxBits syntax;
  CompileMode mode;
  // The full expected text, with a newline after each instruction, the last one included. The
  // empty pattern expects an empty dump, not a lone end instruction.
  const char* dump;
};

// The default member values: ASCII, no folding, no newline rule.
constexpr CompileMode PLAIN{};
// The two flags after the character set are folding, then newline. Both are bool, so swapping them
// still compiles and quietly tests the other rule.
constexpr CompileMode ICASE{ASCII, true, false};
constexpr CompileMode NEWLINE{ASCII, false, true};
constexpr CompileMode SJIS_SET{SJIS, false, false};
// Folding together with two-byte characters: in 83 41 41 the first 41 is a trailing byte and stays
// 'A', while the second is a character of its own and becomes 'a'.
constexpr CompileMode SJIS_ICASE{SJIS, true, false};
constexpr CompileMode UTF8_SET{UTF8, false, false};
constexpr CompileMode EUC_SET{EUC, false, false};

// Lengths behind the addresses: a literal run takes 2 bytes plus its text, a jump or group mark 3,
// and the three counting instructions 5. A star puts OP_ON_FAIL_JUMP before its operand and a jump
// back to it after. Plus adds OP_DUMMY_FAIL_JUMP in front, which skips the first choice so that
// the operand runs once. Intervals keep the lower bound in OP_SUCCEED_N and the upper bound minus
// one in OP_JUMP_N: {1,3} gives 1 and 2. An upper bound of one needs no loop jump; zero becomes an
// OP_JUMP over the operand.
const DumpCase basic_cases[] = {
    // Literals and repetition. "ab*": 15 6 0 targets 3+3+6 = 12; 18 247 255 targets 9+3-9 = 3.
    {"empty pattern", "", SYNTAX_BASIC, PLAIN, ""},
    {"run of literals", "ab", SYNTAX_BASIC, PLAIN, "0 OP_EXACT_N 'ab'\n"},
    {"star repeats the last character", "ab*", SYNTAX_BASIC, PLAIN,
     "0 OP_EXACT_N 'a'\n3 OP_ON_FAIL_JUMP -> 12\n6 OP_EXACT_N 'b'\n9 OP_MAYBE_POP_JUMP -> 3\n"},
    {"escaped plus", "a\\+", SYNTAX_BASIC, PLAIN,
     "0 OP_DUMMY_FAIL_JUMP -> 6\n3 OP_ON_FAIL_JUMP -> 12\n6 OP_EXACT_N 'a'\n"
     "9 OP_MAYBE_POP_JUMP -> 3\n"},
    {"escaped question", "a\\?", SYNTAX_BASIC, PLAIN, "0 OP_ON_FAIL_JUMP -> 6\n3 OP_EXACT_N 'a'\n"},
    {"plain plus is literal", "a+", SYNTAX_BASIC, PLAIN, "0 OP_EXACT_N 'a+'\n"},
    {"leading star is literal", "*a", SYNTAX_BASIC, PLAIN, "0 OP_EXACT_N '*a'\n"},
    {"star after alternation is literal", "a\\|*b", SYNTAX_BASIC, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 9\n3 OP_EXACT_N 'a'\n6 OP_JUMP_PAST_ALT -> 13\n9 OP_EXACT_N '*b'\n"},
    {"dot star", ".*", SYNTAX_BASIC, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 7\n3 OP_ANY_CHAR\n4 OP_MAYBE_POP_JUMP -> 0\n"},
    {"dot star before newline keeps the loop", ".*\n", SYNTAX_BASIC, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 7\n3 OP_ANY_CHAR\n4 OP_MAYBE_POP_JUMP -> 0\n7 OP_EXACT_N '\\x0A'\n"},
    {"group repeated whole", "\\(a\\)*", SYNTAX_BASIC, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 15\n3 OP_GROUP_START 1 0\n6 OP_EXACT_N 'a'\n9 OP_GROUP_END 1 0\n"
     "12 OP_MAYBE_POP_JUMP -> 0\n"},

    // Intervals. "a\{1,3\}": SET at 0 -> 0+3+18 = 21 (count of the OP_JUMP_N at 18), SET at 5
    // -> 13 (count of the OP_SUCCEED_N at 10), OP_SUCCEED_N -> 23, OP_JUMP_N 18+3-11 = 10.
    {"interval one to three", "a\\{1,3\\}", SYNTAX_BASIC, PLAIN,
     "0 OP_SET_NUMBER_AT -> 21 value 2\n5 OP_SET_NUMBER_AT -> 13 value 1\n"
     "10 OP_SUCCEED_N -> 23 count 1\n15 OP_EXACT_N 'a'\n18 OP_JUMP_N -> 10 count 2\n"},
    {"interval exactly two", "a\\{2\\}", SYNTAX_BASIC, PLAIN,
     "0 OP_SET_NUMBER_AT -> 21 value 1\n5 OP_SET_NUMBER_AT -> 13 value 2\n"
     "10 OP_SUCCEED_N -> 23 count 2\n15 OP_EXACT_N 'a'\n18 OP_JUMP_N -> 10 count 1\n"},
    {"interval exactly one", "a\\{1\\}", SYNTAX_BASIC, PLAIN,
     "0 OP_SET_NUMBER_AT -> 8 value 1\n5 OP_SUCCEED_N -> 13 count 1\n10 OP_EXACT_N 'a'\n"},
    {"interval zero", "a\\{0\\}", SYNTAX_BASIC, PLAIN, "0 OP_JUMP -> 6\n3 OP_EXACT_N 'a'\n"},
    {"interval open upper bound", "a\\{1,\\}", SYNTAX_BASIC, PLAIN,
     "0 OP_SET_NUMBER_AT -> 21 value 32766\n5 OP_SET_NUMBER_AT -> 13 value 1\n"
     "10 OP_SUCCEED_N -> 23 count 1\n15 OP_EXACT_N 'a'\n18 OP_JUMP_N -> 10 count 32766\n"},
    {"interval takes only the last character", "ab\\{2\\}", SYNTAX_BASIC, PLAIN,
     "0 OP_EXACT_N 'a'\n3 OP_SET_NUMBER_AT -> 24 value 1\n8 OP_SET_NUMBER_AT -> 16 value 2\n"
     "13 OP_SUCCEED_N -> 26 count 2\n18 OP_EXACT_N 'b'\n21 OP_JUMP_N -> 13 count 1\n"},
    {"interval without operand is literal text", "\\{2\\}", SYNTAX_BASIC, PLAIN,
     "0 OP_EXACT_N '{2}'\n"},

    // Anchors.
    {"caret anchors only first", "^a^", SYNTAX_BASIC, PLAIN,
     "0 OP_LINE_BEGIN\n1 OP_EXACT_N 'a^'\n"},
    {"caret after group open", "\\(^a\\)", SYNTAX_BASIC, PLAIN,
     "0 OP_GROUP_START 1 0\n3 OP_LINE_BEGIN\n4 OP_EXACT_N 'a'\n7 OP_GROUP_END 1 0\n"},
    {"dollar before alternation", "a$\\|b", SYNTAX_BASIC, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 10\n3 OP_EXACT_N 'a'\n6 OP_LINE_END\n7 OP_JUMP_PAST_ALT -> 13\n"
     "10 OP_EXACT_N 'b'\n"},
    {"dollar before group close", "\\(a$\\)", SYNTAX_BASIC, PLAIN,
     "0 OP_GROUP_START 1 0\n3 OP_EXACT_N 'a'\n6 OP_LINE_END\n7 OP_GROUP_END 1 0\n"},
    {"dollar in the middle is literal", "a$b", SYNTAX_BASIC, PLAIN, "0 OP_EXACT_N 'a$b'\n"},

    // Groups, back references, alternation.
    {"back reference", "\\(a\\)\\1", SYNTAX_BASIC, PLAIN,
     "0 OP_GROUP_START 1 0\n3 OP_EXACT_N 'a'\n6 OP_GROUP_END 1 0\n9 OP_BACKREF 1\n"},
    {"reference to an open group is a digit", "\\(a\\1\\)", SYNTAX_BASIC, PLAIN,
     "0 OP_GROUP_START 1 0\n3 OP_EXACT_N 'a1'\n7 OP_GROUP_END 1 0\n"},
    {"nested groups count inner groups", "\\(a\\(b\\)\\)", SYNTAX_BASIC, PLAIN,
     "0 OP_GROUP_START 1 1\n3 OP_EXACT_N 'a'\n6 OP_GROUP_START 2 0\n9 OP_EXACT_N 'b'\n"
     "12 OP_GROUP_END 2 0\n15 OP_GROUP_END 1 1\n"},
    {"three alternatives chain their jumps", "a\\|b\\|c", SYNTAX_BASIC, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 9\n3 OP_EXACT_N 'a'\n6 OP_JUMP_PAST_ALT -> 15\n"
     "9 OP_ON_FAIL_JUMP -> 18\n12 OP_EXACT_N 'b'\n15 OP_JUMP_PAST_ALT -> 21\n18 OP_EXACT_N 'c'\n"},
    {"group holding alternatives", "\\(a\\|b\\)", SYNTAX_BASIC, PLAIN,
     "0 OP_GROUP_START 1 0\n3 OP_ON_FAIL_JUMP -> 12\n6 OP_EXACT_N 'a'\n"
     "9 OP_JUMP_PAST_ALT -> 15\n12 OP_EXACT_N 'b'\n15 OP_PUSH_DUMMY_FAIL\n16 OP_GROUP_END 1 0\n"},
    {"plain bar is literal", "a|b", SYNTAX_BASIC, PLAIN, "0 OP_EXACT_N 'a|b'\n"},
    {"lone escaped brace is literal", "\\{", SYNTAX_BASIC, PLAIN, "0 OP_EXACT_N '{'\n"},

    // Escapes.
    {"word and buffer operators", "\\w\\W\\<\\>\\b\\B\\`\\'", SYNTAX_BASIC, PLAIN,
     "0 OP_WORD_CHAR\n1 OP_NOT_WORD_CHAR\n2 OP_WORD_BEGIN\n3 OP_WORD_END\n4 OP_WORD_BOUND\n"
     "5 OP_NOT_WORD_BOUND\n6 OP_BUF_BEGIN\n7 OP_BUF_END\n"},
    {"backslash n is the letter", "\\n", SYNTAX_BASIC, PLAIN, "0 OP_EXACT_N 'n'\n"},
    {"escaped dot is literal", "\\.", SYNTAX_BASIC, PLAIN, "0 OP_EXACT_N '.'\n"},

    // Bracket expressions. "[a-c]": bitmap byte 12 (codes 96-103) is the last non-zero one.
    {"range", "[a-c]", SYNTAX_BASIC, PLAIN, "0 OP_CHARSET a-c\n"},
    {"bracket close first", "[]a]", SYNTAX_BASIC, PLAIN, "0 OP_CHARSET ] a\n"},
    {"negated bracket close first", "[^]a]", SYNTAX_BASIC, PLAIN, "0 OP_CHARSET_NOT ] a\n"},
    {"dash last", "[a-]", SYNTAX_BASIC, PLAIN, "0 OP_CHARSET \\x2D a\n"},
    {"range from dash", "[--/]", SYNTAX_BASIC, PLAIN, "0 OP_CHARSET \\x2D-/\n"},
    {"class then dash", "[[:alpha:]-]", SYNTAX_BASIC, PLAIN, "0 OP_CHARSET \\x2D A-Z a-z\n"},
    {"two classes", "[[:digit:][:upper:]]", SYNTAX_BASIC, PLAIN, "0 OP_CHARSET 0-9 A-Z\n"},
    {"punct class", "[[:punct:]]", SYNTAX_BASIC, PLAIN, "0 OP_CHARSET !-/ :-@ [-` {-~\n"},
    {"long name is not a class", "[[:alphabet:]]", SYNTAX_BASIC, PLAIN,
     "0 OP_CHARSET : [ a-b e h l p t\n19 OP_EXACT_N ']'\n"},
    // The set is 17 bytes (bitmap length 13), so the loop jump sits at 20.
    {"repeated set", "[ab]*", SYNTAX_BASIC, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 23\n3 OP_CHARSET a-b\n20 OP_MAYBE_POP_JUMP -> 0\n"},

    // Case folding: literals and set members folded, escape letters kept.
    {"icase literal folded", "ABC", SYNTAX_BASIC, ICASE, "0 OP_EXACT_N 'abc'\n"},
    {"icase keeps \\W", "\\W", SYNTAX_BASIC, ICASE, "0 OP_NOT_WORD_CHAR\n"},
    {"icase range folded", "[A-C]", SYNTAX_BASIC, ICASE, "0 OP_CHARSET a-c\n"},
    {"icase upper class names all letters", "[[:UPPER:]]", SYNTAX_BASIC, ICASE,
     "0 OP_CHARSET A-Z a-z\n"},

    // REG_NEWLINE: "[^...]" excludes newline, and a ".*" loop before a newline keeps position.
    {"newline negated set", "[^a]", SYNTAX_BASIC, NEWLINE, "0 OP_CHARSET_NOT \\x0A a\n"},
    {"negated set without newline rule", "[^a]", SYNTAX_BASIC, PLAIN, "0 OP_CHARSET_NOT a\n"},
    {"newline bounded dot star", ".*\n", SYNTAX_BASIC, NEWLINE,
     "0 OP_ON_FAIL_KEEP_JUMP -> 7\n3 OP_ANY_CHAR\n4 OP_JUMP -> 3\n7 OP_EXACT_N '\\x0A'\n"},
};

// Several rows differ from their basic counterparts on purpose: a leading star is dropped instead
// of taken literally, and a leading interval wraps an empty operand. In "a{0,1}" the upper bound
// of one leaves out OP_JUMP_N, so the single SET points at the count of the OP_SUCCEED_N at 5,
// which is 5+3 = 8. For "(a|b)*" the group alone is 19 bytes; moved up by 3 it ends at 22, where
// the loop jump sits, so the exit is 22+3 = 25.
const DumpCase extended_cases[] = {
    {"interval", "a{2}", SYNTAX_EXTENDED, PLAIN,
     "0 OP_SET_NUMBER_AT -> 21 value 1\n5 OP_SET_NUMBER_AT -> 13 value 2\n"
     "10 OP_SUCCEED_N -> 23 count 2\n15 OP_EXACT_N 'a'\n18 OP_JUMP_N -> 10 count 1\n"},
    {"zero or one interval", "a{0,1}", SYNTAX_EXTENDED, PLAIN,
     "0 OP_SET_NUMBER_AT -> 8 value 0\n5 OP_SUCCEED_N -> 13 count 0\n10 OP_EXACT_N 'a'\n"},
    {"missing lower bound is literal", "a{,2}", SYNTAX_EXTENDED, PLAIN, "0 OP_EXACT_N 'a{,2}'\n"},
    {"unclosed interval is literal", "a{2", SYNTAX_EXTENDED, PLAIN, "0 OP_EXACT_N 'a{2'\n"},
    // An empty operand: SUCCEED_N at 10 -> 20, JUMP_N at 15 back to 10, SETs -> 18 and 13.
    {"interval without operand applies to nothing", "{2}a", SYNTAX_EXTENDED, PLAIN,
     "0 OP_SET_NUMBER_AT -> 18 value 1\n5 OP_SET_NUMBER_AT -> 13 value 2\n"
     "10 OP_SUCCEED_N -> 20 count 2\n15 OP_JUMP_N -> 10 count 1\n20 OP_EXACT_N 'a'\n"},
    {"leading star ignored", "*a", SYNTAX_EXTENDED, PLAIN, "0 OP_EXACT_N 'a'\n"},
    {"leading plus ignored", "+a", SYNTAX_EXTENDED, PLAIN, "0 OP_EXACT_N 'a'\n"},
    {"star", "a*", SYNTAX_EXTENDED, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 9\n3 OP_EXACT_N 'a'\n6 OP_MAYBE_POP_JUMP -> 0\n"},
    {"stacked stars are one construct", "a**", SYNTAX_EXTENDED, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 9\n3 OP_EXACT_N 'a'\n6 OP_MAYBE_POP_JUMP -> 0\n"},
    {"star plus is a star", "a*+", SYNTAX_EXTENDED, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 9\n3 OP_EXACT_N 'a'\n6 OP_MAYBE_POP_JUMP -> 0\n"},
    {"plus question is a star", "a+?", SYNTAX_EXTENDED, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 9\n3 OP_EXACT_N 'a'\n6 OP_MAYBE_POP_JUMP -> 0\n"},
    {"plus", "a+", SYNTAX_EXTENDED, PLAIN,
     "0 OP_DUMMY_FAIL_JUMP -> 6\n3 OP_ON_FAIL_JUMP -> 12\n6 OP_EXACT_N 'a'\n"
     "9 OP_MAYBE_POP_JUMP -> 3\n"},
    {"question", "ab?", SYNTAX_EXTENDED, PLAIN,
     "0 OP_EXACT_N 'a'\n3 OP_ON_FAIL_JUMP -> 9\n6 OP_EXACT_N 'b'\n"},
    {"anchor in the middle", "a^b", SYNTAX_EXTENDED, PLAIN,
     "0 OP_EXACT_N 'a'\n3 OP_LINE_BEGIN\n4 OP_EXACT_N 'b'\n"},
    {"alternation", "a|b", SYNTAX_EXTENDED, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 9\n3 OP_EXACT_N 'a'\n6 OP_JUMP_PAST_ALT -> 12\n9 OP_EXACT_N 'b'\n"},
    {"group", "(a)b", SYNTAX_EXTENDED, PLAIN,
     "0 OP_GROUP_START 1 0\n3 OP_EXACT_N 'a'\n6 OP_GROUP_END 1 0\n9 OP_EXACT_N 'b'\n"},
    {"lone close is literal", "a)", SYNTAX_EXTENDED, PLAIN, "0 OP_EXACT_N 'a)'\n"},
    {"three alternatives in a group", "(a|b|c)", SYNTAX_EXTENDED, PLAIN,
     "0 OP_GROUP_START 1 0\n3 OP_ON_FAIL_JUMP -> 12\n6 OP_EXACT_N 'a'\n9 OP_JUMP_PAST_ALT -> 18\n"
     "12 OP_ON_FAIL_JUMP -> 21\n15 OP_EXACT_N 'b'\n18 OP_JUMP_PAST_ALT -> 24\n21 OP_EXACT_N 'c'\n"
     "24 OP_PUSH_DUMMY_FAIL\n25 OP_GROUP_END 1 0\n"},
    // The group with its alternatives moves up by 3 under the loop's OP_ON_FAIL_JUMP.
    {"repeated group of alternatives", "(a|b)*", SYNTAX_EXTENDED, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 25\n3 OP_GROUP_START 1 0\n6 OP_ON_FAIL_JUMP -> 15\n9 OP_EXACT_N 'a'\n"
     "12 OP_JUMP_PAST_ALT -> 18\n15 OP_EXACT_N 'b'\n18 OP_PUSH_DUMMY_FAIL\n19 OP_GROUP_END 1 0\n"
     "22 OP_MAYBE_POP_JUMP -> 0\n"},
    {"anchor between operand and operator repeats with it", "a^*", SYNTAX_EXTENDED, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 10\n3 OP_EXACT_N 'a'\n6 OP_LINE_BEGIN\n7 OP_MAYBE_POP_JUMP -> 0\n"},
    {"escaped paren and bar are literal", "\\(\\|", SYNTAX_EXTENDED, PLAIN, "0 OP_EXACT_N '(|'\n"},
};

// Each row changes SYNTAX_BASIC by a single bit, so a difference from the basic dump comes from
// that bit alone. The reversed range clears a bit instead of setting one: the compile must then
// succeed, and the set has no members. With plus, question and bar switched off, "\|" and "\?"
// turn into the bare characters, and the first run 'a|' takes 2+2 = 4 bytes, which puts the second
// at 4.
const DumpCase other_syntax_cases[] = {
    {"append succeed", "a", SYNTAX_BASIC | SYN_APPEND_SUCCEED, PLAIN,
     "0 OP_EXACT_N 'a'\n3 OP_SUCCEED\n"},
    {"no extra escapes", "\\w\\<", SYNTAX_BASIC | SYN_NO_EXTRA_ESCAPES, PLAIN,
     "0 OP_EXACT_N 'w<'\n"},
    {"no back references", "\\(a\\)\\1", SYNTAX_BASIC | SYN_NO_BACKREFS, PLAIN,
     "0 OP_GROUP_START 1 0\n3 OP_EXACT_N 'a'\n6 OP_GROUP_END 1 0\n9 OP_EXACT_N '1'\n"},
    {"newline alternates", "a\nb", SYNTAX_BASIC | SYN_NEWLINE_ALTERNATES, PLAIN,
     "0 OP_ON_FAIL_JUMP -> 9\n3 OP_EXACT_N 'a'\n6 OP_JUMP_PAST_ALT -> 12\n9 OP_EXACT_N 'b'\n"},
    {"backslash in brackets quotes", "[\\]]", SYNTAX_BASIC | SYN_BACKSLASH_IN_BRACKETS, PLAIN,
     "0 OP_CHARSET ]\n"},
    {"reversed range adds nothing", "[z-a]", SYNTAX_BASIC & ~SYN_REVERSED_RANGE_ERROR, PLAIN,
     "0 OP_CHARSET\n"},
    // "b" still opens its own string, as before any "\?".
    {"no plus question bar", "a\\|b\\?", SYNTAX_BASIC | SYN_NO_PLUS_QUESTION_BAR, PLAIN,
     "0 OP_EXACT_N 'a|'\n4 OP_EXACT_N 'b?'\n"},
};

// The count of a literal run is in bytes, so the three-byte EUC character makes a 5-byte
// instruction and the jump over it lands on 3+5 = 8. List members of the SJIS and EUC sets are the
// character's bytes read as one number (82 A0 is 0x82A0), but those of UTF-8 are code points (C3
// A9 is 0x00E9). They come out in ascending order whatever the order in the pattern. Letters after
// a hex escape are written as escapes too, because \x83 followed by a plain A would be read as one
// longer escape.
const DumpCase multibyte_cases[] = {
    // SJIS: a two-byte character is repeated whole, its trailing byte is never an operator.
    {"sjis range", "[\x82\xA0-\x82\xF1]", SYNTAX_BASIC, SJIS_SET, "0 OP_CHARSET 0x82A0-0x82F1\n"},
    {"sjis star repeats the character", "\x83\x41*", SYNTAX_BASIC, SJIS_SET,
     "0 OP_ON_FAIL_JUMP -> 10\n3 OP_EXACT_N '\\x83A'\n7 OP_MAYBE_POP_JUMP -> 0\n"},
    {"sjis trailing backslash byte is no escape", "\x95\x5C*", SYNTAX_BASIC, SJIS_SET,
     "0 OP_ON_FAIL_JUMP -> 10\n3 OP_EXACT_N '\\x95\\x5C'\n7 OP_MAYBE_POP_JUMP -> 0\n"},
    {"sjis trailing byte not folded", "\x83\x41\x41", SYNTAX_BASIC, SJIS_ICASE,
     "0 OP_EXACT_N '\\x83Aa'\n"},
    {"sjis adjacent characters merge", "[\x82\x9F\x82\xA0\x82\xA1]", SYNTAX_BASIC, SJIS_SET,
     "0 OP_CHARSET 0x829F-0x82A1\n"},
    {"sjis separate characters stay apart", "[\x82\xA4\x82\xA0]", SYNTAX_BASIC, SJIS_SET,
     "0 OP_CHARSET 0x82A0 0x82A4\n"},
    {"sjis half-width katakana in the bitmap", "[\xB1]", SYNTAX_BASIC, SJIS_SET,
     "0 OP_CHARSET \\xB1\n"},
    // Space to 82A0: bitmap 20-7F and A0-DF (80-9F and E0-FF are lead bytes), list from 8000.
    {"sjis range crossing the bitmap", "[ -\x82\xA0]", SYNTAX_BASIC, SJIS_SET,
     "0 OP_CHARSET \\x20-\\x7F \\xA0-\\xDF 0x8000-0x82A0\n"},
    {"utf8 range crossing the bitmap", "[a-\xC3\xA9]", SYNTAX_BASIC, UTF8_SET,
     "0 OP_CHARSET a-\\x7F 0x0080-0x00E9\n"},
    {"utf8 character repeated whole", "\xC3\xA9*", SYNTAX_BASIC, UTF8_SET,
     "0 OP_ON_FAIL_JUMP -> 10\n3 OP_EXACT_N '\\xC3\\xA9'\n7 OP_MAYBE_POP_JUMP -> 0\n"},
    {"euc range", "[\xA4\xA2-\xA4\xF3]", SYNTAX_BASIC, EUC_SET, "0 OP_CHARSET 0xA4A2-0xA4F3\n"},
    {"euc three-byte character", "\x8F\xA1\xA1?", SYNTAX_EXTENDED, EUC_SET,
     "0 OP_ON_FAIL_JUMP -> 8\n3 OP_EXACT_N '\\x8F\\xA1\\xA1'\n"},
};

// Runs a table row by row. It returns void because the ASSERT macros leave the function with a
// plain return.
void run_dump_cases(const DumpCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const DumpCase& c = cases[i];
    // Lives until the end of the iteration, so each failure below carries the name of its own row
    // only.
    SCOPED_TRACE(c.name);
    const varn_compile_test::Compiled got = compile_for_test(c.pattern, c.syntax, c.mode);
    // A failed compile leaves the program empty, which would match the dump of the empty pattern.
    // Stopping here avoids comparing it, at the cost of skipping the remaining rows; a wrong dump
    // only records a failure and goes on.
    ASSERT_EQ(got.code, REG_SUCCESS);
    EXPECT_EQ(dump_of(got.program), c.dump);
    // A second opinion that does not depend on the expected text: the checker walks the bytes
    // themselves. It reads the copy held in the result, since compile_for_test has already freed
    // the compiler's buffer. For the empty pattern the size is 0, which must also pass.
    const ProgramProblem check = check_program(
        reinterpret_cast<const unsigned char*>(got.program.data()), got.program.size());
    EXPECT_TRUE(check.ok) << check.reason << " at " << check.address;
  }
}

// The count is taken from the array type, so rows can be added without touching the test.
TEST(CompilePattern, BasicProgramsMatchHandDerivedDumps) {
  run_dump_cases(basic_cases, std::size(basic_cases));
}
TEST(CompilePattern, ExtendedProgramsMatchHandDerivedDumps) {
  run_dump_cases(extended_cases, std::size(extended_cases));
}
// Covers syntax bits that neither of the two standard syntaxes is used to show here.
TEST(CompilePattern, OtherSyntaxBitsAreHonoured) {
  run_dump_cases(other_syntax_cases, std::size(other_syntax_cases));
}
TEST(CompilePattern, MultiByteProgramsMatchHandDerivedDumps) {
  run_dump_cases(multibyte_cases, std::size(multibyte_cases));
}

// Like DumpCase, but the expected result is the program itself, byte for byte.
struct BytesCase {
  const char* name;
  const char* pattern;
  SyntaxBits syntax;
  CompileMode mode;
  // A std::string because programs contain zero bytes: a C string for "ab*" would end inside the
  // first jump, at the high byte of its offset.
  std::string bytes;
};

using varn_compile_test::program_bytes;

// The dumps pass through dump_program, so an encoding mistake made alike by compiler and dumper
// would not show there. These rows fix opcode values, byte order and field widths directly.
TEST(CompilePattern, ProgramsMatchExactBytes) {
  // Offsets and counts are two bytes, low byte first: 245 255 is -11, so the jump at 18 goes to
  // 18+3-11 = 10. Range bounds are four bytes, high byte first, as in 0 0 0x82 0xA0, after an
  // empty bitmap and a range count of 1. In the last row bitmap byte 1 is 4, bit 2, code 1*8+2 =
  // 10 for newline, and byte 12 is 2, bit 1, code 12*8+1 = 97 for 'a'.
  const BytesCase cases[] = {
      {"ab*", "ab*", SYNTAX_BASIC, PLAIN,
       program_bytes({2, 1, 'a', 15, 6, 0, 2, 1, 'b', 18, 247, 255})},
      {"a\\{1,3\\}", "a\\{1,3\\}", SYNTAX_BASIC, PLAIN,
       program_bytes(
           {23, 18, 0, 2, 0, 23, 5, 0, 1, 0, 21, 10, 0, 1, 0, 2, 1, 'a', 22, 245, 255, 2, 0})},
      // Bitmap length 13, twelve zero bytes, 0x0E (bits 1-3: 'a'-'c'), count 0.
      {"[a-c]", "[a-c]", SYNTAX_BASIC, PLAIN,
       program_bytes({4, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0E, 0, 0})},
      {"sjis [\x82\xA0-\x82\xF1]", "[\x82\xA0-\x82\xF1]", SYNTAX_BASIC, SJIS_SET,
       program_bytes({4, 0, 1, 0, 0, 0, 0x82, 0xA0, 0, 0, 0x82, 0xF1})},
      {"newline list bit", "[^a]", SYNTAX_BASIC, NEWLINE,
       program_bytes({5, 13, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0})},
  };
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const varn_compile_test::Compiled got = compile_for_test(c.pattern, c.syntax, c.mode);
    ASSERT_EQ(got.code, REG_SUCCESS);
    // Compares length as well as content, so a missing or extra zero at the end, such as half of a
    // range count, also fails.
    EXPECT_EQ(got.program, c.bytes);
  }
}

// Checks what the compiler writes into the pattern buffer besides the program.
TEST(CompilePattern, SetsRecordFields) {
  const varn_compile_test::Compiled two = compile_for_test("\\(a\\)\\(b\\)", SYNTAX_BASIC);
  EXPECT_EQ(two.re_nsub, 2u);
  EXPECT_EQ(two.syntax_bits, SYNTAX_BASIC);
  const varn_compile_test::Compiled newline = compile_for_test("a", SYNTAX_EXTENDED, NEWLINE);
  // The recorded syntax is the one handed to compile_pattern, after compile_for_test has dropped
  // SYN_DOT_NEWLINE and added SYN_NOT_LIST_NEWLINE, so it is not equal to SYNTAX_EXTENDED.
  EXPECT_EQ(newline.syntax_bits, 0x0003B39Cu);

  // The flags the compiler owns are cleared; regcomp's own bits are left alone.
  PatternBuffer buf{};
  // Starts with the low eight bits set, because from zero neither a cleared flag nor a preserved
  // one could be told from an untouched one.
  buf.pattern_flags = 0xFF;
  // Called directly, as compile_for_test frees its buffer and does not hand back the flags, the
  // capacity or the program pointer. The zeroed buffer has no program yet, so this call has to
  // allocate one.
  ASSERT_EQ(compile_pattern(reinterpret_cast<const unsigned char*>("a"), 1, SYNTAX_BASIC, &buf),
            REG_SUCCESS);
  // Three flags must go and the other bits of 0xFF must survive, so the compiler may not simply
  // assign the field.
  EXPECT_EQ(buf.pattern_flags,
            0xFF & ~(PF_FIRST_BYTE_MAP_VALID | PF_NOT_AT_LINE_START | PF_NOT_AT_LINE_END));
  // The program for "a" is only 3 bytes, so the capacity is larger than the length and leaves room
  // for the next compilation.
  EXPECT_EQ(buf.program_capacity, 32u);
  // A second compilation reuses the buffer.
  unsigned char* const first = buf.program;
  // Passes the same buffer without freeing or resetting it in between.
  ASSERT_EQ(compile_pattern(reinterpret_cast<const unsigned char*>("bc"), 2, SYNTAX_BASIC, &buf),
            REG_SUCCESS);
  // The new program fits in the 32 bytes already there, so the block must neither move nor be
  // replaced. It belongs to the caller, who releases it with free once, after the last use.
  EXPECT_EQ(buf.program, first);
  // "bc" gives opcode, count and two letters, 4 bytes. The length starts again for each
  // compilation; appending to the earlier 3 bytes would give 7.
  EXPECT_EQ(buf.program_length, 4u);
  std::free(buf.program);
}

// The total and the single lookups work together: the sum alone would not notice one byte
// exchanged for another.
TEST(WordTable, HoldsExactlyTheWordBytes) {
  unsigned count = 0;
  // Adds the entries themselves, which counts word bytes as long as each entry is 0 or 1; a larger
  // value would push the sum off.
  for (unsigned c = 0; c < 256; ++c) count += word_syntax_table[c];
  // 26 upper-case letters, 26 lower-case letters, 10 digits and the underscore make 63.
  EXPECT_EQ(count, 63u);
  EXPECT_EQ(word_syntax_table[static_cast<unsigned char>('_')], 1);
  EXPECT_EQ(word_syntax_table[static_cast<unsigned char>('z')], 1);
  EXPECT_EQ(word_syntax_table[static_cast<unsigned char>('-')], 0);
  // Bytes above 0x7F are not word bytes in this table, even one such as 0xE9 that is a letter in
  // Latin-1.
  EXPECT_EQ(word_syntax_table[0xE9], 0);
}

}  // namespace
}  // namespace varn
