// Entry points of the script compiler: compile each script chunk in command-line order, finish the
// program, hand it to the executor, close the w files at the end. Records: script/program_model.h.
// Tests: tests/script/.
#pragma once

#include "script/program_model.h"
#include "support/exit_status.h"

namespace varn {

// Compiles the text chunk `text` (an -e argument or the script given as the first operand; its
// length comes from its terminating NUL) and appends its commands to `program`. `program` is null
// for the first chunk of the run, afterwards the value the previous compile call returned (the
// innermost block still open). Returns the block that receives the next chunk's commands.
// `text` must stay alive while this call runs only. Errors end the run (status 1, with the
// position "-e expression #N, char M"); a first line "#n" of the first chunk sets autoprint_off.
CommandBlock* compile_script_text(CommandBlock* program, const char* text);

// The same for a script file; "-" reads standard input (which is not closed). A file that cannot
// be opened is fatal ("Couldn't open file %s", status 4). Errors name the file and its line.
CommandBlock* compile_script_file(CommandBlock* program, const char* name);

// Called once after the last chunk with the value the last compile call returned (null when no
// chunk was compiled: an empty program is made). Reports a block still open ("Unmatched `{'",
// status 1, at the position of its `{`), completes an a/i/c text left open by the last chunk and
// resolves every b and t to the last definition of its label ("Can't find label for jump to
// '%s'", fatal, status 4). Returns the top block, the same as compiled_program().
CommandBlock* finish_program(CommandBlock* program);

// The program the executor walks: the top block, null before the first chunk. Valid for the rest
// of the run once finish_program has returned; the executor numbers the commands that keep range
// state (state_slot) when a run starts and keeps that state itself.
CommandBlock* compiled_program();

// Closes every stream opened for w names and w flags (a failed close is fatal, status 4) and
// forgets the file list. Called once at the end of the run.
void close_output_files();

// The file list, newest first (r and w names as compiled); for inspection and tests.
const ScriptFile* script_file_list();

#ifdef VARN_TEST_HOOKS
// Test-only: forget the whole compiler state (program, labels, jumps, files, previous regular
// expression, pending a/i/c text, chunk numbering) so that a new run can be compiled in the same
// process. Open w streams are closed first. Compiled records are abandoned, not released.
void reset_script_compiler_for_test();
#endif

}  // namespace varn
