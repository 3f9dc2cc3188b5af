// Releasing what the script compiler built for one fuzz input. The program keeps its compiled
// records until the process ends, so only a harness that compiles many scripts in one process
// needs this. Implemented in fuzz/program_release.cpp; used by script_fuzz and editor_fuzz.
#pragma once

#include "script/script_compiler.h"

namespace varn_fuzz {

// Frees the command tree that `compiler` built (commands, their regular expressions, texts, s
// and y arguments, inner blocks) and the label records, and forgets them. Call it before
// discard_compiler_scratch, which then closes the w files and frees the rest. Records of a
// command whose compilation was abandoned half-way (the slot not yet counted) and pending branch
// records are left alone: their state is not known, and they are small.
void release_compiled_program(varn::ScriptCompiler& compiler);

// Frees the command tree under `top` (null: nothing) as release_compiled_program does, for a
// harness that holds only the program (the compiler was a local of the entry point).
void release_program_tree(varn::CommandBlock* top);

// The compiler's clean-up after each input: release_compiled_program, then
// discard_compiler_scratch. A run ended inside it (closing a w file failed) is a broken invariant
// of the harness and ends the process.
void release_compiler_after_input(varn::ScriptCompiler& compiler);

}  // namespace varn_fuzz
