// The script reader: delivers the characters of one script chunk (an -e text or a script file) as
// character codes, takes one back, counts lines and formats every script error with its position.
// Tests: tests/script/script_errors_test.cpp, tests/script/program_structure_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "charset/ctype.h"
#include "script/program_model.h"
#include "script/script_errors.h"
#include "support/grow_buffer.h"

namespace varn {

// A character code from the reader: -1 at the end of the chunk, otherwise the code mb_fetch gives
// (in every set but UTF8 a code below 256 is one byte).
using ScriptChar = std::int32_t;
constexpr ScriptChar SCRIPT_END = -1;

// Where characters come from. Exactly one of the text and the stream is set while a chunk is read,
// neither between chunks.
struct ScriptSource {
  ScriptPosition position;
  const unsigned char* text_start;  // first byte of the text chunk
  const unsigned char* text_next;   // next byte to read
  const unsigned char* text_end;    // one past the last byte
  std::FILE* stream;                // the script file (standard input for "-")
  // Bytes taken from the stream so far, less those given back. Counted rather than asked of
  // ftell, which in the Windows text mode counts each LF of an LF-only file as two bytes.
  long stream_bytes;
  // The stream's end-of-file indicator, as feof would give it: set when a read meets the end,
  // cleared by a byte given back. Kept here so that reading a byte needs no feof call.
  bool at_end;
};

// The reader of one compilation: the chunk being read, the numbering of text chunks and the
// character last read. Owned by the ScriptCompiler that holds it; a new one is ready for a first
// chunk.
struct ScriptReader {
  ScriptSource source = {};
  bool first_chunk = true;           // until the first chunk has been compiled
  std::size_t expression_count = 0;  // text chunks begun so far
  // A character given back that cannot go back into the text or the stream byte by byte: a code
  // of 256 or more, or a character that was read as several bytes. SCRIPT_END when empty.
  ScriptChar pushed_back = SCRIPT_END;
  // The character script_getc last took from the chunk, with its bytes as written, so that it can
  // be copied unchanged into a text (append_script_char) and given back whole (savchar).
  ScriptChar last_code = SCRIPT_END;
  unsigned char last_bytes[MB_MAX_CHAR_BYTES] = {};
  std::size_t last_length = 0;
};

// Every function below reads and changes only the reader it is given.

// Starts reading the text chunk `text` (terminated; it must outlive the chunk). Numbers it as the
// next -e expression; positions are then "char M", the bytes read so far.
void begin_text_chunk(ScriptReader& reader, const char* text);
// Starts reading the script file `name` ("-" is standard input). A file that cannot be opened is
// fatal ("Couldn't open file %s", status 4). Positions are then "file F line L", L from 1.
void begin_file_chunk(ScriptReader& reader, const char* name);
// Ends the chunk: closes the file (never standard input); afterwards no chunk is the first one.
void end_chunk(ScriptReader& reader);

// The next character of the chunk, or SCRIPT_END. A multi-byte character cut by the end of a text,
// or by the end of file or a newline in a file, is the script error "Multi-byte character
// incomplete". Every newline read adds one to the line.
ScriptChar script_getc(ScriptReader& reader);
// Gives `c` back so the next script_getc returns it again (SCRIPT_END: nothing). A given-back
// newline takes one off the line; in a text chunk a given-back byte no longer counts as read. A
// push-back that does not match the byte just read is fatal ("Called savchar() with unexpected
// pushback (%x)", status 4): an inconsistency of the parser, never of the script.
void savchar(ScriptReader& reader, ScriptChar c);
// The next character that is neither a space nor a tab (newlines are returned).
ScriptChar script_getc_nonblank(ScriptReader& reader);
// Reads a decimal number whose first digit `c` has been read; the character after it is given
// back. Unsigned 32-bit arithmetic: a longer number wraps.
std::uint32_t script_read_number(ScriptReader& reader, ScriptChar c);

// Appends character `c` to `buffer` as the script wrote it: when `c` is the character just read,
// its own bytes are copied (so a malformed UTF8 sequence stays byte for byte); any other code is
// encoded in the set in force. SCRIPT_END appends nothing.
void append_script_char(const ScriptReader& reader, GrowBuffer* buffer, ScriptChar c);

// Reports the script error `code` (its text from script/script_errors.h) at the current position
// and ends the run with status 1: "<program>: file F line L: <text>" or
// "<program>: -e expression #N, char M: <text>". These functions are the only code that formats
// script errors.
[[noreturn]] void script_error(const ScriptReader& reader, ScriptErrorCode code);
// The same for a text holding one %c (SE_UNKNOWN_COMMAND), filled with the low byte of `c`.
[[noreturn]] void script_error_char(const ScriptReader& reader, ScriptErrorCode code, ScriptChar c);
// The same with the text regerror gives for the regular-expression error `regex_code`.
[[noreturn]] void script_regex_error(const ScriptReader& reader, int regex_code);
// The script error `code` at `position` (a block's opened_at); a text chunk's position is then
// char 0.
[[noreturn]] void script_error_at(ScriptReader& reader, const ScriptPosition& position,
                                  ScriptErrorCode code);
// Under regex_check_mode, a regular expression that does not compile or is not terminated:
// "bad regexp: <text>" on standard output (standard error flushed first) and status 1.
[[noreturn]] void report_bad_regexp(const char* text);

// The current position, for CommandBlock::opened_at.
ScriptPosition script_position(const ScriptReader& reader);

// Whether the "#n" rule applies: called just after the 'n' behind a '#' has been read; true when
// those are the first two bytes of the first chunk of the run (a stream whose position cannot be
// told never qualifies).
bool at_quiet_marker(const ScriptReader& reader);

}  // namespace varn
