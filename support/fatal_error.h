// The one way to end the run with a message (program name, ": ", the message, a newline, status 4)
// and its companion for messages after which the run goes on.
// Tests: tests/support/.
#pragma once

#include "support/diagnostic_texts.h"
#include "support/exit_status.h"

namespace varn {

// Writes "<program_name>: <text of kind>\n" to standard error and ends the process with status 4.
// Each "%s" of the text takes the next detail, copied as it is (never read as a format); a null
// or missing detail writes nothing.
[[noreturn]] void fatal_error(FatalKind kind, const char* first = nullptr,
                              const char* second = nullptr, const char* third = nullptr,
                              const char* fourth = nullptr);

// Writes "<program_name>: <text of kind>\n" to standard error, the details put in as by
// fatal_error, and returns: for a problem the run goes on after (an input that cannot be read);
// the caller keeps the exit status it implies.
void warning(WarningKind kind, const char* first = nullptr, const char* second = nullptr);

// Ends the process with `status` through the termination hook (exit by default). A fuzz harness
// installs a hook that abandons the current input instead; the hook must not return.
[[noreturn]] void end_run(int status);
using TerminationHook = void (*)(int status);
void set_termination_hook(TerminationHook hook);

}  // namespace varn
