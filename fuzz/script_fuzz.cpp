// Fuzz target of the script compiler: random scripts through compile_script_text (one or several
// chunks) or compile_script_file, then finish_program. Script errors and fatal errors end only
// this input's run. Seeds: fuzz/corpus/script_fuzz/ (made by fuzz/make_seeds.py).
//
// Input: byte 0 chooses the character set (bits 0-1), -r (bit 2), -n (bit 3), a split of the
// script into -e chunks at every byte 01 (bit 4) and reading the script from a file instead
// (bit 5). The rest is the script.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "charset/ctype.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/program_release.h"
#include "script/script_compiler.h"
#include "support/run_settings.h"

namespace {

using namespace varn;

constexpr std::size_t MAX_SCRIPT = 4096;

std::vector<std::string> split_chunks(const std::string& script, bool split) {
  std::vector<std::string> chunks;
  if (!split) {
    chunks.push_back(script);
    return chunks;
  }
  std::size_t from = 0;
  for (;;) {
    std::size_t at = script.find('\x01', from);
    chunks.push_back(script.substr(from, at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return chunks;
}

void compile_all(ScriptCompiler& compiler, const std::vector<std::string>& chunks, bool from_file) {
  CommandBlock* block = nullptr;
  if (from_file) {
    block = compile_script_file(compiler, block, "script");
  } else {
    for (const std::string& chunk : chunks) {
      block = compile_script_text(compiler, block, chunk.c_str());
    }
  }
  CommandBlock* program = finish_program(compiler, block);
  if (program == nullptr || program != compiled_program(compiler)) {
    varn_fuzz::invariant_failed("finish_program", "not the compiled program");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  varn_fuzz::start_file_target(*argc, *argv);
  // "bad regexp" reports under -r go to standard output; they are not looked at.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > MAX_SCRIPT + 1) return 0;
  unsigned mode = data[0];
  std::string script(reinterpret_cast<const char*>(data + 1), size - 1);
  bool from_file = (mode & 32) != 0;
  std::vector<std::string> chunks;
  if (from_file) {
    varn_fuzz::write_scratch_file("script", data + 1, size - 1);
  } else {
    // A text chunk ends at its first NUL, as an argument word does.
    chunks = split_chunks(script.substr(0, script.find('\0')), (mode & 16) != 0);
  }
  program_name = "varn";
  ctype_select(mode & 3);
  extended_regex = regex_check_mode = (mode & 4) != 0;
  autoprint_off = (mode & 8) != 0;

  varn_fuzz::begin_input();
  varn_fuzz::track_compile_allocations(true);
  ScriptCompiler compiler;
  try {
    compile_all(compiler, chunks, from_file);
  } catch (const varn_fuzz::RunEnded&) {
    // A script error or a fatal error: the expected end of many random scripts.
  }
  varn_fuzz::release_compiler_after_input(compiler);
  varn_fuzz::end_input();
  varn_fuzz::remove_created_files();
  return 0;
}
