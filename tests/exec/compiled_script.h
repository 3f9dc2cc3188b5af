// Test helper for the executor tests that look at a compiled program: a script compiled by the
// real compiler, in-process, from a clean compiler state.
#pragma once

#include "script/program_model.h"
#include "script/script_compiler.h"

namespace varn_test {

// Resets the compiler, compiles `script` as one -e text and finishes the program; returns its top
// block. A script error ends the process, so the scripts given must be valid.
inline varn::CommandBlock* compiled(const char* script) {
  varn::reset_script_compiler_for_test();
  return varn::finish_program(varn::compile_script_text(nullptr, script));
}

}  // namespace varn_test
