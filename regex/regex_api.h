// The entry points of the regular-expression engine: regcomp, regexec, regexec_at (a search
// from an offset that keeps the text before it as context), regerror and regfree.
// Implemented in regex/entry_points.cpp; tests: tests/regex/api_*.cpp, tests/regex/match_*.cpp.
#pragma once

#include <cstddef>

#include "regex/regex_types.h"

namespace varn {

// Compiles the NUL-terminated `pattern` (bytes in the character set in force) into `preg`.
// `cflags`: REG_EXTENDED (extended syntax, else basic), REG_ICASE (a 256-byte fold table that
// maps 'A'-'Z' to 'a'-'z' and every other byte to itself), REG_NEWLINE ("." and "[^...]" never
// match a newline; "^" and "$" also match after and before one), REG_NOSUB (no positions are
// reported); other bits are ignored. `preg` may hold any bytes on entry: every field is set.
// Returns REG_SUCCESS or the compiler's error code (a lone group close is reported as
// REG_EPAREN; REG_ESPACE when memory runs out, REG_ETOOBIG for a program too big). After a
// failure `preg` must not be matched, only released with regfree.
int regcomp(PatternBuffer* preg, const char* pattern, int cflags);

// Searches the NUL-terminated `string` for the leftmost position where `preg` matches, and takes
// the longest match there. `eflags`: REG_NOTBOL (the first byte is not at a line start),
// REG_NOTEOL (the end is not a line end); other bits are ignored. On a match, when `nmatch` > 0
// and `preg` was not compiled with REG_NOSUB, writes pmatch[0] (the match) and pmatch[r] (group
// r) for r < nmatch, -1/-1 for groups not taken and entries beyond re_nsub; otherwise `pmatch`
// is untouched. Returns REG_SUCCESS, REG_NOMATCH, or REG_ESPACE when working storage could not
// be obtained (never reported as "no match"). The matcher rewrites jump opcodes and interval
// counts inside the program as it runs, and the first search keeps the pattern's search plan
// in the record (first_byte_map): one compiled pattern must not be matched by two threads at
// once.
int regexec(const PatternBuffer* preg, const char* string, std::size_t nmatch, regmatch_t* pmatch,
            int eflags);

// As regexec, but over the `len` bytes at `text` (NULs included), trying positions from `start`
// (a character start) to `len`. The bytes before `start` are real context: "\`" and "^" match
// only at offset 0 (and "^" after a newline under REG_NEWLINE), and "\<", "\>", "\b", "\B" look
// at the byte before `start`. REG_NOTBOL speaks of offset 0, REG_NOTEOL of offset `len`. The
// offsets written to `pmatch` count from `text`, not from `start`. A `start` beyond `len` gives
// REG_NOMATCH. The editor's later searches of s///g call this with the whole pattern space.
int regexec_at(const PatternBuffer* preg, const char* text, std::size_t len, std::size_t start,
               std::size_t nmatch, regmatch_t* pmatch, int eflags);

// Writes the message of error code `errcode` (0..16) into `errbuf`: the whole text and its NUL
// when it fits in `errbuf_size` bytes, else the first `errbuf_size` - 1 bytes and a NUL; nothing
// when `errbuf_size` is 0. `preg` is not used. Returns the size of the whole message with its
// NUL, whether or not it was cut. A code outside 0..16 is an internal error that ends the run.
std::size_t regerror(int errcode, const PatternBuffer* preg, char* errbuf, std::size_t errbuf_size);

// Releases the program, first-byte map and fold table of `preg` and leaves it empty.
void regfree(PatternBuffer* preg);

}  // namespace varn
