// Lets the run open as many streams at once as the system allows. Tests:
// tests/e2e/cases_large_inputs.py ("w names repeated among thousands share their stream").
#pragma once

namespace varn {

// The Windows C runtime opens at most 512 streams at once unless asked for more, so a script
// with some hundreds of w files failed on Windows where it ran on POSIX; this raises that
// limit to the runtime's largest. On POSIX the descriptor limit of the process holds as it is.
void allow_many_open_streams();

}  // namespace varn
