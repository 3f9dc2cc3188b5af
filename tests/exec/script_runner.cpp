// The compile-and-run helper of the executor tests (tests/exec/script_runner.h).
#include "script_runner.h"

#include <cstdio>
#include <cstdlib>

#include "common/scratch_dir.h"
#include "exec/execution_cycle.h"
#include "script/script_compiler.h"
#include "support/checked_io.h"
#include "support/checked_memory.h"
#include "support/fault_injection.h"
#include "support/run_settings.h"

namespace varn_test {
namespace {

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that itself contains `from` is
  // not expanded again. `from` must not be empty: it would match at every position and the loop
  // would not end.
  for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

}  // namespace

EditResult run_edit(const EditRun& run, const std::vector<std::string>& read_back) {
  ScratchDir dir;
  std::string dir_path = dir.path("");
  // Scripts write "DIR/o" with their own slash, and on the way back "<dir>/no" has to become
  // "DIR/no"; with the slash kept it would come out as "DIRno".
  dir_path.pop_back();  // without the final '/'
  for (const auto& [name, bytes] : run.files) dir.write(name, bytes);
  std::vector<std::string> scripts;
  for (const std::string& s : run.scripts) scripts.push_back(replace_all(s, "DIR", dir_path));
  std::vector<std::string> operands;
  for (const std::string& op : run.operands) {
    operands.push_back(!op.empty() && op[0] == '@' ? dir.path(op.substr(1)) : op);
  }
  EditResult result;
  const std::string counts_path = dir.path(".fault_counts");
  result.child = run_in_child(
      [&] {
        varn::program_name = "varn";
        varn::ctype_select(run.ctype);
        varn::autoprint_off = run.quiet;
        varn::strict_posix = run.posix;
        varn::ScriptCompiler compiler;
        varn::CommandBlock* block = nullptr;
        // Each chunk continues from the block the previous one returned, so a "1{" in one chunk
        // can be closed by a "}" in a later one.
        for (const std::string& s : scripts) {
          block = varn::compile_script_text(compiler, block, s.c_str());
        }
        varn::CommandBlock* program = varn::finish_program(compiler, block);
        std::vector<const char*> names;
        for (const std::string& op : operands) names.push_back(op.c_str());
        names.push_back(nullptr);
        if (run.before_run) run.before_run(*program);
        // Armed only after compiling and building `names`, so N counts from the start of the run
        // itself. If both faults are set, only writes are counted below.
        if (run.fail_write != 0) varn::fault_arm(varn::FAULT_WRITE, run.fail_write);
        if (run.fail_alloc != 0) varn::fault_arm(varn::FAULT_ALLOCATION, run.fail_alloc);
        const varn::FaultKind kind =
            run.fail_write != 0 ? varn::FAULT_WRITE : varn::FAULT_ALLOCATION;
        const unsigned long before = varn::fault_count(kind);
        std::uint32_t unreadable = varn::process_input(*program, names.data()).unreadable;
        // Both closes precede the reading of the count, so checked operations made while closing
        // are included.
        varn::close_output_files(compiler);
        varn::close_checked(stdout);
        // The child's memory is lost when it exits, so the count travels back through a file in
        // the scratch directory.
        std::FILE* counts = run.fail_write != 0 || run.fail_alloc != 0
                                ? std::fopen(counts_path.c_str(), "w")
                                : nullptr;
        if (counts != nullptr) {
          std::fprintf(counts, "%lu", varn::fault_count(kind) - before);
          std::fclose(counts);
        }
        // Skips exit handlers and static destructors; stdout has already been closed above, so no
        // output depends on them.
        std::_Exit(unreadable != 0 ? 2 : 0);
      },
      run.stdin_text);
  result.child.out = replace_all(result.child.out, dir_path, "DIR");
  result.child.err = replace_all(result.child.err, dir_path, "DIR");
  // With no fault armed, or after a run that ended early, the file does not exist and the count
  // stays 0.
  if (std::FILE* counts = std::fopen(counts_path.c_str(), "r")) {
    if (std::fscanf(counts, "%lu", &result.faults_counted) != 1) result.faults_counted = 0;
    std::fclose(counts);
  }
  // Results keep the order of `read_back`, which lets a caller compare them directly with an
  // ordered list.
  for (const std::string& name : read_back)
    result.files.push_back({name, read_file(dir.path(name))});
  return result;
}

}  // namespace varn_test
