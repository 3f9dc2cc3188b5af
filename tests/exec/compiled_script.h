// Test helper for the executor tests that look at a compiled program: a script compiled by the
// real compiler, in-process, from a clean compiler state.
#pragma once

#include "script/program_model.h"
#include "script/script_compiler.h"

namespace varn_test {

// Compiles `script` as one -e text with a compiler of its own and finishes the program; returns its
// top block. A script error ends the process, so the scripts given must be valid; w files are
// closed before it returns, so they must not write with w.
inline varn::CommandBlock* compiled(const char* script) {
  varn::ScriptCompiler compiler;
  varn::CommandBlock* program =
      varn::finish_program(compiler, varn::compile_script_text(compiler, nullptr, script));
  varn::discard_compiler_scratch(compiler);
  return program;
}

}  // namespace varn_test
