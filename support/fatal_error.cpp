// fatal_error, the one way to end the run with a message, warning beside it, and end_run with its
// termination hook.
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

namespace {

void write_message(const char* format, va_list args) {
  std::fprintf(stderr, "%s: ", program_name);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

}  // namespace

void fatal_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_message(format, args);
  va_end(args);
  end_run(EXIT_FATAL);
}

void warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_message(format, args);
  va_end(args);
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
