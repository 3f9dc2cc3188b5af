// Test helper for the executor: compiles script chunks with the real compiler and runs them with
// process_input over files in a scratch directory, in a child process, the way the program does.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "charset/ctype.h"
#include "common/child_process.h"
#include "script/program_model.h"

namespace varn_test {

struct EditRun {
  std::vector<std::string> scripts;  // the -e chunks in order; "DIR" stands for the scratch dir
  std::string stdin_text;
  std::vector<std::string> operands;  // "@name": DIR/name; anything else as it is
  std::vector<std::pair<std::string, std::string>> files;  // written to DIR before the run
  varn::CtypeKind ctype = varn::ASCII;
  bool quiet = false;            // -n
  bool posix = false;            // POSIXLY_CORRECT
  unsigned long fail_write = 0;  // when not 0, the Nth checked write fails
  unsigned long fail_alloc = 0;  // when not 0, the Nth checked allocation after compiling fails
  // When set, called in the child with the compiled program just before process_input.
  std::function<void(varn::CommandBlock&)> before_run;
};

struct EditResult {
  ChildResult child;  // stdout, stderr ("DIR" put back for the scratch dir) and exit status
  std::vector<std::pair<std::string, std::string>> files;  // contents of the files asked for
  // With fail_alloc or fail_write set and the run ended normally: the operations of that kind
  // counted from the arming to the end. A count below the armed N means the fault never came.
  unsigned long faults_counted = 0;
};

// Runs `run` and reads back the files named in `read_back` (names inside DIR) afterwards. The exit
// status is 2 when an input could not be opened, else 0, as for the program.
EditResult run_edit(const EditRun& run, const std::vector<std::string>& read_back = {});

}  // namespace varn_test
