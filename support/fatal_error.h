// The one way to end the run with a message (program name, ": ", the message, a newline, status 4)
// and its companion for messages after which the run goes on.
// Tests: tests/support/.
#pragma once

#include "support/exit_status.h"

namespace varn {

// Writes "<program_name>: <formatted message>\n" to standard error and ends the process with
// status 4. `format` is always a literal of the program; outside text goes in through "%s".
[[noreturn]] void fatal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes "<program_name>: <formatted message>\n" to standard error and returns: for a problem the
// run goes on after (an input that cannot be read); the caller keeps the exit status it implies.
// `format` is always a literal of the program.
void warning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ends the process with `status` through the termination hook (exit by default). A fuzz harness
// installs a hook that abandons the current input instead; the hook must not return.
[[noreturn]] void end_run(int status);
using TerminationHook = void (*)(int status);
void set_termination_hook(TerminationHook hook);

}  // namespace varn
