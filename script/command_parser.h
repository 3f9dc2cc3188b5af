// The command parser: one chunk of script text into compiled commands of the current block.
// Used by the entry points of script/script_compiler.h. Tests: tests/script/.
#pragma once

#include <cstddef>

#include "script/program_model.h"
#include "script/script_compiler.h"
#include "script/script_reader.h"

namespace varn {

// Parses the chunk being read into `block` (null for the first chunk of the run: the top block
// is made). Continues an a/i/c text the previous chunk left open. Returns the block that is
// current at the end of the chunk: the innermost `{` still open, or the top block.
CommandBlock* compile_chunk(ScriptCompiler& compiler, CommandBlock* block);

// Reads an address starting with `c` (already read) into `address`: a line number, first~step
// (a step of 0 gives the line `first`), '$', or /regex/ and \%regex% with an optional I (and,
// with the extensions on, M, in either order).
// Returns false, having consumed nothing beyond `c`, when `c` starts no address.
bool parse_address(ScriptCompiler& compiler, AddressSpec* address, ScriptChar c);

// Requires blanks only up to the end of the line, ';' or the end of the chunk; else the script
// error "Extra characters after command". With the extensions on, a '}' or '#' also ends the
// command and is given back, to be read as the next command.
void expect_command_end(ScriptCompiler& compiler);

// Reads the text of a, i or c after its backslash; `c` is the character read after the backslash
// (a newline, or SCRIPT_END when the chunk ended there). With a null `block` it continues the
// pending text instead. The text is one line, continued by backslash-newline; a backslash before
// any other character stands for it. A chunk that ends in a backslash, or right after the a/i/c
// backslash, leaves the text pending for the next chunk or finish_program.
void read_text_argument(ScriptCompiler& compiler, CommandBlock* block, std::size_t index,
                        ScriptChar c);

// Reads a label after blanks, up to the end of the chunk, a newline, a blank, ';' or '}' (that
// character is given back) and puts a LabelRef for the command at `index` of `block` at the head of
// `*list`.
void read_label_argument(ScriptCompiler& compiler, LabelRef** list, CommandBlock* block,
                         std::size_t index);

}  // namespace varn
