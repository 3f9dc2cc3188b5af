// The escapes that stand for one byte (\t \r \f \v \a, \dNNN \oNNN \xHH, \cX) as the script reader
// meets them in patterns, replacements and y strings, and the forms that keep such a byte a
// literal in each kind of text. Defined in script/byte_escapes.cpp; tests:
// tests/script/program_structure_test.cpp, script_errors_test.cpp and tests/e2e/cases_escapes.py.
#pragma once

#include "script/script_reader.h"
#include "support/grow_buffer.h"

namespace varn {

// Whether the escapes that the DOS program read as plain letters are read as escapes: unless
// posix_mode is set.
bool typed_escapes_on();

// `letter` has just been read after a backslash. When it names a byte escape (t r f v a, d o x
// with their digits, c with its character) and typed_escapes_on(), reads the rest of it (the
// character after the digits is given back) and returns the byte, 0 to 255; otherwise returns -1
// and reads nothing. Up to three decimal digits follow d, up to three octal digits o, up to two hex
// digits x; cX is control-X for X among the letters and @ [ \ ] ^ _ ? (c? is DEL). A byte escape
// without its digits, above 255 or with another character after c is the script error
// "Invalid escape `\L'" (L the letter).
int read_byte_escape(ScriptReader& reader, ScriptChar letter);

// Appends `byte` to a regular-expression text, outside brackets, so that it matches itself in the
// syntax in force (extended_regex): an operator character gets a backslash before it. A NUL byte
// cannot stand in a regular expression: the script error "NUL byte in regular expression".
void append_pattern_byte(ScriptReader& reader, GrowBuffer* buffer, unsigned char byte);

// The white-space set of \s: space, tab, newline, CR, FF, VT.
extern const char WHITE_SPACE_BYTES[7];

}  // namespace varn
