// The script reader: delivers the characters of one script chunk (an -e text or a script file) as
// character codes, takes one back, counts lines and formats every script error with its position.
// Tests: tests/script/script_errors_test.cpp, tests/script/program_structure_test.cpp.
#pragma once

#include <cstdint>

#include "script/program_model.h"
#include "script/script_errors.h"
#include "support/grow_buffer.h"

namespace varn {

// A character code from the reader: -1 at the end of the chunk, otherwise the code mb_fetch gives
// (in every set but UTF8 a code below 256 is one byte).
using ScriptChar = std::int32_t;
constexpr ScriptChar SCRIPT_END = -1;

// Starts reading the text chunk `text` (terminated; it must outlive the chunk). Numbers it as the
// next -e expression; positions are then "char M", the bytes read so far.
void begin_text_chunk(const char* text);
// Starts reading the script file `name` ("-" is standard input). A file that cannot be opened is
// fatal ("Couldn't open file %s", status 4). Positions are then "file F line L", L from 1.
void begin_file_chunk(const char* name);
// Ends the chunk: closes the file (never standard input); afterwards no chunk is the first one.
void end_chunk();

// The next character of the chunk, or SCRIPT_END. A multi-byte character cut by the end of a text,
// or by the end of file or a newline in a file, is the script error "Multi-byte character
// incomplete". Every newline read adds one to the line.
ScriptChar script_getc();
// Gives `c` back so the next script_getc returns it again (SCRIPT_END: nothing). A given-back
// newline takes one off the line; in a text chunk a given-back byte no longer counts as read. A
// push-back that does not match the byte just read is fatal ("Called savchar() with unexpected
// pushback (%x)", status 4): an inconsistency of the parser, never of the script.
void savchar(ScriptChar c);
// The next character that is neither a space nor a tab (newlines are returned).
ScriptChar script_getc_nonblank();
// Reads a decimal number whose first digit `c` has been read; the character after it is given
// back. Unsigned 32-bit arithmetic: a longer number wraps.
std::uint32_t script_read_number(ScriptChar c);

// Appends character `c` to `buffer` as the script wrote it: when `c` is the character just read,
// its own bytes are copied (so a malformed UTF8 sequence stays byte for byte); any other code is
// encoded in the set in force. SCRIPT_END appends nothing.
void append_script_char(GrowBuffer* buffer, ScriptChar c);

// Reports the script error `code` (its text from script/script_errors.h) at the current position
// and ends the run with status 1: "<program>: file F line L: <text>" or
// "<program>: -e expression #N, char M: <text>". These functions are the only code that formats
// script errors.
[[noreturn]] void script_error(ScriptErrorCode code);
// The same for a text holding one %c (SE_UNKNOWN_COMMAND), filled with the low byte of `c`.
[[noreturn]] void script_error_char(ScriptErrorCode code, ScriptChar c);
// The same with the text regerror gives for the regular-expression error `regex_code`.
[[noreturn]] void script_regex_error(int regex_code);
// The script error `code` at `position` (a block's opened_at); a text chunk's position is then
// char 0.
[[noreturn]] void script_error_at(const ScriptPosition& position, ScriptErrorCode code);
// Under regex_check_mode, a regular expression that does not compile or is not terminated:
// "bad regexp: <text>" on standard output (standard error flushed first) and status 1.
[[noreturn]] void report_bad_regexp(const char* text);

// The current position, for CommandBlock::opened_at.
ScriptPosition script_position();

// Whether the "#n" rule applies: called just after the 'n' behind a '#' has been read; true when
// those are the first two bytes of the first chunk of the run (a stream whose position cannot be
// told never qualifies).
bool at_quiet_marker();

#ifdef VARN_TEST_HOOKS
// Test-only: back to the state before the first chunk (numbering from 1 again).
void reset_script_reader_for_test();
#endif

}  // namespace varn
