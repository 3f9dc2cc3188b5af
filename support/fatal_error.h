// The one way to end the run with a message: program name, ": ", the message, a newline, status 4.
// Tests: tests/support/.
#pragma once

namespace varn {

// Exit status of a fatal error (and of a usage error).
constexpr int EXIT_FATAL = 4;

// Writes "<program_name>: <formatted message>\n" to standard error and ends the process with
// status 4. `format` is always a literal of the program; outside text goes in through "%s".
[[noreturn]] void fatal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ends the process with `status` through the termination hook (exit by default). A fuzz harness
// installs a hook that abandons the current input instead; the hook must not return.
[[noreturn]] void end_run(int status);
using TerminationHook = void (*)(int status);
void set_termination_hook(TerminationHook hook);

}  // namespace varn
