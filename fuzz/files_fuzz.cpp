// Fuzz target of the whole program from its argument vector, in-process: the entry point itself
// (driver/main.cpp, compiled in as varn_main), so the response files, the options, in-place
// editing and the files a run writes are those of a real run, over a scratch tree that the input
// fills. Seeds: fuzz/corpus/files_fuzz/ (made by fuzz/make_seeds.py).
//
// Input: byte 0 sets POSIXLY_CORRECT (bit 0). The rest is split at NUL bytes: first the argument
// words after the program name, separated by byte 01; then the contents of the tree files t1,
// t2, Sub/t3, rsp, rsp2, "-ew victim" and victim, in that order (a file whose section is missing
// does not exist). Beside the sanitizers and the leak check, two properties of a run that ends
// normally are checked: no new copy of an in-place edit is left behind, and the file victim keeps
// its bytes unless the input names it or holds an option word with an i (-i, --in-place): a
// name that wildcard expansion produces never becomes an option or a script.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exec/execution_cycle.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/program_release.h"
#include "support/run_settings.h"

// The program's entry point, renamed when driver/main.cpp is compiled into this target.
int varn_main(int argc, char** argv);

namespace {

using namespace varn;

constexpr std::size_t MAX_FUZZ_INPUT = 4096;

// The tree files, in the order of their sections.
const char* const TREE_FILES[] = {"t1", "t2", "Sub/t3", "rsp", "rsp2", "-ew victim", "victim"};
constexpr std::size_t VICTIM = 6;

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

bool read_file(const char* name, std::string& content) {
  std::FILE* stream = std::fopen(name, "rb");
  if (stream == nullptr) return false;
  content.clear();
  char block[512];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, stream)) > 0) content.append(block, n);
  std::fclose(stream);
  return true;
}

// Whether the input may legitimately change victim: it names it (in any case), or some word
// holds a '-' followed by an 'i' (an in-place option, perhaps among other letters).
bool may_change_victim(const std::string& input) {
  std::string lower;
  for (char c : input) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower.find("victim") != std::string::npos) return true;
  bool dash = false;
  for (char c : lower) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == '\x01') {
      dash = false;
    } else if (c == '-') {
      dash = true;
    } else if (c == 'i' && dash) {
      return true;
    }
  }
  return false;
}

// Removes what a run left in Sub/ besides its fixtures (backups, t3); the top level is cleared by
// remove_created_files.
void clear_sub_directory() {
  DIR* dir = opendir("Sub");
  if (dir == nullptr) return;
  std::vector<std::string> doomed;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != ".." && name != "File.TXT" && name != "b.c") doomed.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : doomed) unlink(("Sub/" + name).c_str());
}

void reset_run_settings() {
  program_name = "varn";
  autoprint_off = extended_regex = regex_check_mode = strict_posix = false;
  posix_mode = sandbox_mode = debug_mode = false;
  separate_files = null_data = unbuffered = in_place = false;
  in_place_suffix = nullptr;
  list_line_length = 70;
  job_count = 1;
}

}  // namespace

// The program of the current input, seen as it is handed to the executor: its search plans are
// made by the run, outside the compile phase, and go with the tree after the input.
namespace {
varn::CommandBlock* run_program = nullptr;
}  // namespace

// The compile phase ends where the executor starts: its buffers outlive an input.
// The linker's --wrap of process_input (its mangled name; a reference is passed as a pointer).
extern "C" varn::RunOutcome __real__ZN4varn13process_inputERNS_12CommandBlockEPKPKc(
    void* program, const char* const* names);
extern "C" varn::RunOutcome __wrap__ZN4varn13process_inputERNS_12CommandBlockEPKPKc(
    void* program, const char* const* names) {
  varn_fuzz::track_compile_allocations(false);
  run_program = static_cast<varn::CommandBlock*>(program);
  return __real__ZN4varn13process_inputERNS_12CommandBlockEPKPKc(program, names);
}

// --jobs runs its workers on threads, which an input abandoned by a thrown end of run cannot take
// down with it: every run here takes the one-thread path (the parallel one is checked by its
// differential test).
extern "C" std::size_t __wrap__ZN4varn12jobs_for_runERKNS_12CommandBlockEPKPKcm(const void*,
                                                                                const char* const*,
                                                                                std::size_t) {
  return 1;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  varn_fuzz::start_file_target(*argc, *argv);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  // 256 descriptors bring the runs out of descriptors (nested response files, in-place copies,
  // w files) sooner than the usual thousands.
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur > 256) {
    limit.rlim_cur = 256;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > MAX_FUZZ_INPUT) return 0;
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> sections = split(input, '\0');
  std::vector<std::string> words = split(sections[0], '\x01');
  words.insert(words.begin(), "varn");
  std::string victim_before;
  for (std::size_t i = 0; i < std::size(TREE_FILES); ++i) {
    if (i + 1 < sections.size()) {
      const std::string& content = sections[i + 1];
      varn_fuzz::write_scratch_file(
          TREE_FILES[i], reinterpret_cast<const unsigned char*>(content.data()), content.size());
    } else {
      unlink(TREE_FILES[i]);
    }
  }
  bool victim_exists = read_file(TREE_FILES[VICTIM], victim_before);
  if ((data[0] & 1) != 0) {
    setenv("POSIXLY_CORRECT", "1", 1);
  } else {
    unsetenv("POSIXLY_CORRECT");
  }
  reset_run_settings();

  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  bool ended_normally = false;
  varn_fuzz::begin_input();
  varn_fuzz::track_compile_allocations(true);
  try {
    varn_main(static_cast<int>(words.size()), argv.data());
    ended_normally = true;
  } catch (const varn_fuzz::RunEnded&) {
    // A usage, script or fatal error ended the run, as it would end the program.
  }
  varn_fuzz::track_compile_allocations(false);
  // The run's script compiler was a local of the entry point: the program tree is released here,
  // before end_input frees what else the compile phase left and closes the w streams.
  varn_fuzz::release_program_tree(run_program);
  run_program = nullptr;
  varn_fuzz::end_input();

  if (ended_normally && varn_fuzz::temporary_left()) {
    varn_fuzz::invariant_failed("in-place editing", "a new copy was left behind");
  }
  std::string victim_after;
  bool victim_now = read_file(TREE_FILES[VICTIM], victim_after);
  if (victim_exists && !may_change_victim(input) &&
      (!victim_now || victim_after != victim_before)) {
    varn_fuzz::invariant_failed("files kept", "victim changed though nothing named it");
  }
  varn_fuzz::remove_created_files();
  clear_sub_directory();
  std::clearerr(stdout);
  return 0;
}
