// The unambiguous listing of the `l` command. Tests: tests/exec/listing_test.cpp.
#pragma once

#include <cstddef>

namespace varn {

struct Editor;

// Writes the `count` bytes at `bytes` to standard output so that every byte can be told apart:
// printable ASCII as it is (a backslash doubled), in SJIS also the one-byte katakana 160-223, a
// complete multi-byte character of the set in force as it is, the bytes 7 to 13 as \a \b \t \n
// \v \f \r and every other byte as a backslash and three octal digits. A lead byte whose trailing
// bytes run past the end or include a newline or a NUL is one byte in octal. Output lines hold at
// most `line_length` - 1 characters (a multi-byte character counts as one; 69 for the usual 70)
// and end with a backslash; a line length of 0 or 1 never breaks the listing. The listing ends
// with "$" and a newline. Built in the editor's listing text and written to its edit output; write
// failures end the run.
void list_pattern_space(Editor& editor, const unsigned char* bytes, std::size_t count,
                        std::size_t line_length);

}  // namespace varn
