// Entry points of the script compiler: compile each script chunk in command-line order, finish the
// program, hand it to the executor, close the w files at the end. Records: script/program_model.h.
// Tests: tests/script/.
#pragma once

#include "script/compiler_state.h"
#include "script/input_files.h"
#include "script/program_model.h"
#include "script/script_reader.h"
#include "support/exit_status.h"

namespace varn {

// Everything one compilation of a script changes: the reader, the program being built with its
// lists, and the input files a w name must not be. Made by the caller that compiles a script
// (the entry point, a fuzz harness, a test), ready as constructed, and passed to every function
// of the compiler. The compiled records it points to live on after it, for the run.
struct ScriptCompiler {
  ScriptReader reader;
  CompilerState state;
  InputFiles inputs;
};

// Compiles the text chunk `text` (an -e argument or the script given as the first operand; its
// length comes from its terminating NUL) and appends its commands to `program`. `program` is null
// for the first chunk of the run, afterwards the value the previous compile call returned (the
// innermost block still open). Returns the block that receives the next chunk's commands.
// `text` must stay alive while this call runs only. Errors end the run (status 1, with the
// position "-e expression #N, char M"); a first line "#n" of the first chunk sets autoprint_off.
CommandBlock* compile_script_text(ScriptCompiler& compiler, CommandBlock* program,
                                  const char* text);

// The same for a script file; "-" reads standard input (which is not closed). A file that cannot
// be opened is fatal ("Couldn't open file %s", status 4). Errors name the file and its line.
CommandBlock* compile_script_file(ScriptCompiler& compiler, CommandBlock* program,
                                  const char* name);

// Called once after the last chunk with the value the last compile call returned (null when no
// chunk was compiled: an empty program is made). Reports a block still open ("Unmatched `{'",
// status 1, at the position of its `{`), completes an a/i/c text left open by the last chunk and
// resolves every b and t to the last definition of its label ("Can't find label for jump to
// '%s'", fatal, status 4). Returns the top block, the same as compiled_program().
CommandBlock* finish_program(ScriptCompiler& compiler, CommandBlock* program);

// The program the executor walks: the top block, null before the first chunk. Valid for the rest
// of the run once finish_program has returned; the executor numbers the commands that keep range
// state (state_slot) when a run starts and keeps that state itself.
CommandBlock* compiled_program(const ScriptCompiler& compiler);

// Closes every stream opened for w names and w flags (a failed close is fatal, status 4) and
// forgets the file list. Called once at the end of the run.
void close_output_files(ScriptCompiler& compiler);

// The file list, newest first (r and w names as compiled); for inspection and tests.
const ScriptFile* script_file_list(const ScriptCompiler& compiler);

// For a caller that compiles many scripts in one process: closes the w files (as
// close_output_files) and the script file still being read (never standard input), and frees the
// pending a/i/c text, the previous regular expression and the input identities. The compiled
// records are left alone: their owner releases them, or they live for the run.
void discard_compiler_scratch(ScriptCompiler& compiler);

}  // namespace varn
