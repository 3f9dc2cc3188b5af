// Fuzz target of the DOS argument sources: split_command_line (quoting, response files, wildcard
// expansion over the scratch directory) and the file-name matcher match_name, with the helpers
// beside them. Seeds: fuzz/corpus/cmdline_fuzz/ (made by fuzz/make_seeds.py).
//
// Input: byte 0 chooses the system lead bytes (bit 0: Shift_JIS, else none) and the switches
// OPT_DOT_RULES (bit 1), OPT_DOT_NAMES_HIDDEN (bit 2), OPT_SORT_MATCHES (bit 3),
// OPT_LOWER_MATCHES (bit 4) and OPT_RESPONSE_FILES (bit 5). The command line runs to the first NUL;
// the rest is a file name and a pattern for match_name, split at the next NUL.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "dos/cmdline_memory.h"
#include "dos/cmdline_options.h"
#include "dos/command_line.h"
#include "dos/dos_context.h"
#include "dos/lead_bytes.h"
#include "dos/name_match.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace varn;

constexpr std::size_t MAX_INPUT = 1024;
// Lead-byte ranges of code page 932 (Shift_JIS): 81-9F and E0-FC, ended by (0, 0).
const unsigned char SJIS_LEAD_RANGES[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};

void run_one(DosContext& ctx, const std::string& line, const std::string& name,
             const std::string& pattern) {
  int count = -1;
  char** vector = nullptr;
  split_command_line(ctx, line.c_str(), &count, &vector);
  if (count < 0 || vector == nullptr || vector[count] != nullptr) {
    varn_fuzz::invariant_failed("split_command_line", "vector not ended by a null entry");
  }
  for (int i = 0; i < count; ++i) {
    if (vector[i] == nullptr) varn_fuzz::invariant_failed("split_command_line", "null word");
    cmdline_free(vector[i]);
  }
  cmdline_free(vector);

  match_name(ctx, name.c_str(), pattern.c_str());
  has_wildcard(ctx, pattern.c_str());
  std::ptrdiff_t sep = last_separator(ctx, name.data(), name.size());
  if (sep < -1 || sep >= static_cast<std::ptrdiff_t>(name.size())) {
    varn_fuzz::invariant_failed("last_separator", "position outside the text");
  }
  char* path = program_path_from(ctx, name.c_str());
  if (std::strlen(path) > name.size()) {
    varn_fuzz::invariant_failed("program_path_from", "longer than the path");
  }
  lower_ascii_in_place(ctx, path);
  cmdline_free(path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  varn_fuzz::start_file_target(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > MAX_INPUT) return 0;
  unsigned mode = data[0];
  DosContext ctx;  // a fresh one for every input
  build_dos_lead_bytes(ctx, (mode & 1) != 0 ? SJIS_LEAD_RANGES : nullptr);
  std::uint32_t switches = 0;
  if ((mode & 2) != 0) switches |= OPT_DOT_RULES;
  if ((mode & 4) != 0) switches |= OPT_DOT_NAMES_HIDDEN;
  if ((mode & 8) != 0) switches |= OPT_SORT_MATCHES;
  if ((mode & 16) != 0) switches |= OPT_LOWER_MATCHES;
  if ((mode & 32) != 0) switches |= OPT_RESPONSE_FILES;
  cmdline_options_set(ctx, (CMDLINE_OPTIONS_DEFAULT & OPT_SEARCH_ATTRIBUTES) | switches);

  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string line = rest.substr(0, rest.find('\0'));
  std::string tail = line.size() < rest.size() ? rest.substr(line.size() + 1) : std::string();
  std::string name = tail.substr(0, tail.find('\0'));
  std::string pattern = name.size() < tail.size() ? tail.substr(name.size() + 1) : std::string();
  pattern = pattern.substr(0, pattern.find('\0'));

  varn_fuzz::begin_input();
  try {
    run_one(ctx, line, name, pattern);
  } catch (const varn_fuzz::RunEnded&) {
    // Only exhausted memory ends the expansion's run, which the fuzzer does not cause.
    varn_fuzz::end_input();
    varn_fuzz::invariant_failed("command-line expansion", "ended the run");
  }
  varn_fuzz::end_input();
  return 0;
}
