// Fuzz target of the whole editor, in-process: a random script compiled as the entry point does,
// then run by process_input over one or two random input files; output goes to /dev/null.
// Seeds: fuzz/corpus/editor_fuzz/ (made by fuzz/make_seeds.py).
//
// Input: byte 0 chooses the character set (bits 0-1), -r (bit 2), -n (bit 3), a split of the
// script into -e chunks at every byte 01 (bit 4), POSIXLY_CORRECT (bit 6) and two input files
// instead of one (bit 7). The script runs to the first NUL; the rest is the input, split at the
// next NUL into the two files when there are two.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "charset/ctype.h"
#include "exec/execution_cycle.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/program_release.h"
#include "platform/shell_command.h"
#include "script/script_compiler.h"
#include "support/checked_io.h"
#include "support/run_settings.h"

namespace {

using namespace varn;

constexpr std::size_t MAX_SCRIPT = 2048;
constexpr std::size_t MAX_INPUT = 16384;

void run_editor(ScriptCompiler& compiler, const std::string& script, bool split,
                const char* const* names) {
  varn_fuzz::track_compile_allocations(true);
  CommandBlock* block = nullptr;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = split ? script.find('\x01', from) : std::string::npos;
    block = compile_script_text(compiler, block, script.substr(from, at - from).c_str());
    if (at == std::string::npos) break;
    from = at + 1;
  }
  CommandBlock* program = finish_program(compiler, block);
  varn_fuzz::track_compile_allocations(false);
  process_input(*program, names);
  close_output_files(compiler);
  flush_checked(stdout);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  varn_fuzz::start_file_target(*argc, *argv);
  // Random scripts reach the e command and the e flag of s: they read an empty output instead
  // of running anything.
  replace_shell_for_test("/dev/null");
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  unsigned mode = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string script = rest.substr(0, rest.find('\0'));
  std::string input = script.size() < rest.size() ? rest.substr(script.size() + 1) : "";
  if (script.size() > MAX_SCRIPT || input.size() > MAX_INPUT) return 0;
  bool two_files = (mode & 128) != 0;
  std::string second;
  if (two_files) {
    std::size_t at = input.find('\0');
    if (at != std::string::npos) {
      second = input.substr(at + 1);
      input.resize(at);
    }
  }
  varn_fuzz::write_scratch_file("in", reinterpret_cast<const unsigned char*>(input.data()),
                                input.size());
  varn_fuzz::write_scratch_file("in2", reinterpret_cast<const unsigned char*>(second.data()),
                                second.size());
  const char* one[] = {"in", nullptr};
  const char* two[] = {"in", "in2", nullptr};

  program_name = "varn";
  ctype_select(mode & 3);
  extended_regex = regex_check_mode = (mode & 4) != 0;
  autoprint_off = (mode & 8) != 0;
  strict_posix = (mode & 64) != 0;

  varn_fuzz::begin_input();
  ScriptCompiler compiler;
  try {
    run_editor(compiler, script, (mode & 16) != 0, two_files ? two : one);
  } catch (const varn_fuzz::RunEnded&) {
    // A script error or a fatal error ended this run, as it would end the program.
  }
  varn_fuzz::release_compiler_after_input(compiler);
  varn_fuzz::end_input();
  varn_fuzz::remove_created_files();
  std::clearerr(stdout);
  return 0;
}
