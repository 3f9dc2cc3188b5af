// Fuzz target of the whole editor, in-process: a random script compiled as the entry point does,
// then run by process_input over one or two random input files, once as it is and once with the
// fast paths off; both must write the same bytes (output and w files) and end the same way. Seeds:
// fuzz/corpus/editor_fuzz/ (made by fuzz/make_seeds.py).
//
// Input: byte 0 chooses the character set (bits 0-1), -r (bit 2), -n (bit 3), a split of the
// script into -e chunks at every byte 01 (bit 4), POSIXLY_CORRECT (bit 6) and two input files
// instead of one (bit 7). The script runs to the first NUL; the rest is the input, split at the
// next NUL into the two files when there are two.
//
// The second run appends an empty block `{}` to the script, which changes nothing it does but
// makes every line take the plain cycle (no untouched-lines filter, no line-number window, no
// jump to the last line), and turns on the plain search of regex/search.h (no plan, no visited
// set, no literal shortcuts of `s`) with a step budget. It is skipped when the first run took long,
// when the script ends in a backslash (the block would join its text), and its result is not
// compared when the plain search ran out of steps.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "charset/ctype.h"
#include "exec/execution_cycle.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/plain_paths.h"
#include "fuzz/program_release.h"
#include "platform/shell_command.h"
#include "script/script_compiler.h"
#include "support/checked_io.h"
#include "support/run_settings.h"

namespace {

using namespace varn;

constexpr std::size_t MAX_SCRIPT = 2048;
constexpr std::size_t MAX_INPUT = 16384;

// A first run longer than this has no second one, so the comparison at most doubles the time of
// short inputs and the slow ones (backtracking, scripts that loop) keep their speed.
constexpr double MAX_COMPARED_SECONDS = 0.1;
// Matcher instructions the plain search may execute in the second run, all searches together.
constexpr std::size_t PLAIN_STEP_BUDGET = 4000000;

// What the settings of one input are, set again before each of its runs (a first script line
// "#n" sets autoprint_off).
struct InputSettings {
  unsigned charset;
  bool extended;
  bool quiet;
  bool posix;
};

void apply_settings(const InputSettings& settings) {
  program_name = "varn";
  ctype_select(settings.charset);
  extended_regex = regex_check_mode = settings.extended;
  autoprint_off = settings.quiet;
  strict_posix = settings.posix;
}

// How one run ended and what it wrote to standard output.
struct RunResult {
  bool ended;  // by a script or fatal error (as the program would exit)
  int status;  // that exit status, else the run's quit status
  std::uint32_t unreadable;
  std::string output;
  std::string files;  // what its w commands wrote
  double seconds;
};

RunOutcome run_editor(ScriptCompiler& compiler, const std::string& script, bool split,
                      bool plain_cycle, const char* const* names) {
  varn_fuzz::track_compile_allocations(true);
  CommandBlock* block = nullptr;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = split ? script.find('\x01', from) : std::string::npos;
    block = compile_script_text(compiler, block, script.substr(from, at - from).c_str());
    if (at == std::string::npos) break;
    from = at + 1;
  }
  if (plain_cycle) block = compile_script_text(compiler, block, "{}");
  CommandBlock* program = finish_program(compiler, block);
  varn_fuzz::track_compile_allocations(false);
  RunOutcome outcome = process_input(*program, names);
  close_output_files(compiler);
  flush_checked(stdout);
  return outcome;
}

// Standard output is an unnamed temporary file (no script can name it), emptied before each run.
// It is put on descriptor 1 again each time: libFuzzer's -close_fd_mask (the merge of
// fuzz/run-long uses 3) closes standard output after the target's set-up.
int captured_output = -1;

void empty_output() {
  std::fflush(stdout);
  if (dup2(captured_output, STDOUT_FILENO) < 0 || ftruncate(captured_output, 0) != 0) {
    varn_fuzz::invariant_failed("harness", "output not emptied");
  }
  std::clearerr(stdout);
  std::rewind(stdout);
}

std::string written_output() {
  std::fflush(stdout);
  std::clearerr(stdout);
  struct stat info {};
  if (fstat(captured_output, &info) != 0) varn_fuzz::invariant_failed("harness", "output unknown");
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n =
        pread(captured_output, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n <= 0) varn_fuzz::invariant_failed("harness", "output unreadable");
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

// One run of the input from fresh files: the inputs written again, the fixtures restored, what an
// earlier run created removed afterwards.
RunResult run_input(const InputSettings& settings, const std::string& script, bool split,
                    bool plain_cycle, const std::string& input, const std::string& second,
                    const char* const* names) {
  varn_fuzz::write_scratch_file("in", reinterpret_cast<const unsigned char*>(input.data()),
                                input.size());
  varn_fuzz::write_scratch_file("in2", reinterpret_cast<const unsigned char*>(second.data()),
                                second.size());
  apply_settings(settings);
  empty_output();
  RunResult result{false, 0, 0, {}, {}, 0};
  const auto begun = std::chrono::steady_clock::now();
  varn_fuzz::begin_input();
  ScriptCompiler compiler;
  try {
    RunOutcome outcome = run_editor(compiler, script, split, plain_cycle, names);
    result.status = outcome.quit_status;
    result.unreadable = outcome.unreadable;
  } catch (const varn_fuzz::RunEnded& ended) {
    // A script error or a fatal error ended this run, as it would end the program.
    result.ended = true;
    result.status = ended.status;
  }
  varn_fuzz::release_compiler_after_input(compiler);
  varn_fuzz::end_input();
  result.files = varn_fuzz::created_files();
  varn_fuzz::remove_created_files();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  result.output = written_output();
  return result;
}

void compare_runs(const RunResult& fast, const RunResult& plain) {
  if (fast.ended != plain.ended || fast.status != plain.status) {
    varn_fuzz::invariant_failed("plain paths", "the run ends another way");
  }
  if (fast.unreadable != plain.unreadable) {
    varn_fuzz::invariant_failed("plain paths", "another count of unreadable files");
  }
  if (fast.output != plain.output) {
    char detail[96];
    std::snprintf(detail, sizeof detail, "other output: %zu bytes against %zu", fast.output.size(),
                  plain.output.size());
    varn_fuzz::invariant_failed("plain paths", detail);
  }
  if (fast.files != plain.files) varn_fuzz::invariant_failed("plain paths", "other w files");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  varn_fuzz::start_file_target(*argc, *argv);
  // Random scripts reach the e command and the e flag of s: they read an empty output instead
  // of running anything.
  replace_shell_for_test("/dev/null");
  std::FILE* output = std::tmpfile();
  if (output == nullptr) return 1;
  captured_output = fileno(output);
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
  const char* one[] = {"in", nullptr};
  const char* two[] = {"in", "in2", nullptr};
  const char* const* names = two_files ? two : one;
  const InputSettings settings{mode & 3, (mode & 4) != 0, (mode & 8) != 0, (mode & 64) != 0};
  const bool split = (mode & 16) != 0;

  RunResult fast = run_input(settings, script, split, false, input, second, names);
  if (fast.seconds > MAX_COMPARED_SECONDS || (!script.empty() && script.back() == '\\')) return 0;
  varn_fuzz::PlainPaths off(PLAIN_STEP_BUDGET);
  RunResult plain = run_input(settings, script, split, true, input, second, names);
  if (off.budget_left()) compare_runs(fast, plain);
  return 0;
}
