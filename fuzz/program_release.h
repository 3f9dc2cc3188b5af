// Releasing what the script compiler built for one fuzz input. The program keeps its compiled
// records until the process ends, so only a harness that compiles many scripts in one process
// needs this. Implemented in fuzz/program_release.cpp; used by script_fuzz and editor_fuzz.
#pragma once

namespace varn_fuzz {

// Frees the command tree of the compiler state (commands, their regular expressions, texts, s
// and y arguments, inner blocks) and the label records, and forgets them. Call it before
// reset_script_compiler_for_test, which then closes the w files and clears the rest. Records of a
// command whose compilation was abandoned half-way (the slot not yet counted) and pending branch
// records are left alone: their state is not known, and they are small.
void release_compiled_program();

// The compiler's clean-up after each input: release_compiled_program, then
// reset_script_compiler_for_test. A run ended inside the reset (closing a w file failed) is a
// broken invariant of the harness and ends the process.
void reset_compiler_after_input();

}  // namespace varn_fuzz
