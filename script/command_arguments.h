// Readers of command arguments: delimited texts with their bracket expressions, s and its flags,
// the strings of y, r and w file names, and build_regex for every regular expression of the
// script. Used by the command parser. Tests: tests/script/ (errors and structure tables).
#pragma once

#include <cstdio>

#include "script/program_model.h"
#include "script/script_compiler.h"
#include "script/script_reader.h"
#include "support/grow_buffer.h"

namespace varn {

// Reads a text up to `delimiter` on the current line; the delimiter is consumed, not stored.
// A backslash-newline adds a newline and goes on; with `regex_mode` a backslash-n adds a newline
// and a bracket expression is copied whole (the delimiter needs no escape inside it); an escaped
// delimiter stays escaped when `keep_escaped_delimiter`, else only the delimiter is added; every
// other backslash pair is kept as it is. Returns a new buffer (the caller frees it), or null when
// the line or the chunk ended first (the newline is given back). In `regex_mode` under
// regex_check_mode that case instead writes "bad regexp: <text so far>" to standard output and
// ends the run with status 1.
GrowBuffer* read_delimited(ScriptReader& reader, ScriptChar delimiter, bool regex_mode,
                           bool keep_escaped_delimiter);

// Copies the rest of a bracket expression into `buffer`, whose last byte is the '[' just added.
// Returns ']' (read, not added) when the expression is complete, or SCRIPT_END when the chunk or
// the line ended inside it (a newline is given back so the error names its line). Sets
// `*became_literal` when the expression held only a '^' given by an escape and was written as the
// text "\^": the caller then adds no ']'.
ScriptChar copy_bracket(ScriptReader& reader, GrowBuffer* buffer, bool* became_literal);

// Compiles `text` (its bytes; a 0 byte is added) with REG_ICASE for `ignore_case`, REG_NOSUB for
// `no_sub` and REG_EXTENDED when extended_regex is set. An empty text stands for the previous
// non-empty one of the run, compiled again with these flags ("No previous regular expression"
// when there is none). A rejected expression is a script error with regerror's text, or under
// regex_check_mode "bad regexp: <text>" on standard output and status 1. Returns a new buffer
// that lives for the run.
// `multiline` adds REG_NEWLINE: ^ and $ match at newlines too, \` and \' only at the ends.
PatternBuffer* build_regex(ScriptCompiler& compiler, GrowBuffer* text, bool ignore_case,
                           bool no_sub, bool multiline);

// Reads delimiter, pattern, replacement and flags of `s` (the letter has been read) into a new
// SubstArgs stored in command->arg.subst. Flags are read, and their errors reported, before the
// pattern is compiled.
void parse_s_command(ScriptCompiler& compiler, ScriptCommand* command);
// Reads the flags of `s` up to the end of the line, ';' or the end of the chunk (a w flag takes the
// rest of the line as its file name) into `args`: I or i, and with the extensions on M or m, as
// RF_ bits of regex_flags; e as `evaluate`. With the extensions on, a '}' or '#' ends the flags
// and is given back.
void parse_s_flags(ScriptCompiler& compiler, SubstArgs* args);

// Reads the two strings of `y` and builds command->arg.trans (see TransTable), then checks that
// nothing but blanks follows before the end of the line, ';' or the end of the chunk.
void parse_y_command(ScriptCompiler& compiler, ScriptCommand* command);

// Reads a file name after blanks up to the end of the line (the newline is consumed; ';', '}' and
// trailing blanks belong to the name) and finds or makes its ScriptFile entry. A new w entry opens
// its file at once with "w" (fatal "Couldn't open file %s" on failure); /dev/stdout and
// /dev/stderr are the standard streams themselves, and a name that is one of the noted input
// files (script/input_files.h) is refused, fatal "Couldn't open file %s: it is also an input
// file", before it is opened. Stores the shared name and stream where asked (either pointer may be
// null). Returns the entry.
ScriptFile* read_file_argument(ScriptCompiler& compiler, bool for_reading, const char** name_out,
                               std::FILE** stream_out);

}  // namespace varn
