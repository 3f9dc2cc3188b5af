// fatal_error, the one way to end the run with a message, and end_run with its termination hook.
// Tests: tests/support/fatal_error_test.cpp.
#include "support/fatal_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "support/run_settings.h"

namespace varn {

namespace {

// Null means the ordinary process exit.
TerminationHook termination_hook = nullptr;

}  // namespace

void fatal_error(const char* format, ...) {
  std::fprintf(stderr, "%s: ", program_name);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  end_run(EXIT_FATAL);
}

void end_run(int status) {
  if (termination_hook != nullptr) termination_hook(status);
  // A hook must not return; should one do so anyway, the process still ends here. std::exit
  // flushes and closes the open streams on the way out.
  std::exit(status);
}

void set_termination_hook(TerminationHook hook) {
  termination_hook = hook;
}

}  // namespace varn
