// Stand-ins for the file-system services that editing a file in place needs: the kind of a file,
// a new file beside it, its owner and permission bits, a durable close, the rename over it, and
// the removal of a half-written file when the run is interrupted by a signal.
// Tests: tests/e2e/cases_options.py and tests/driver/live_run_test.cpp.
#pragma once

#include <cstdio>
#include <string>

namespace varn {

enum FileKind { FILE_MISSING, FILE_REGULAR, FILE_OTHER };

// The kind of the file `path` names, following symbolic links. FILE_MISSING (errno set) when it
// cannot be examined.
FileKind file_kind(const char* path);

// When `path` is a symbolic link, `target` receives the absolute path of the file it leads to and
// the result is true; otherwise (or when it cannot be resolved) false and `target` is unchanged.
bool resolve_link(const char* path, std::string& target);

// Creates a new, empty file with a name of its own in the directory of `path`, readable and
// writable by its owner only, and opens it for writing. `name` receives its path. Null (errno
// set) when the directory does not let it be created. From the moment it exists until
// keep_on_signal is called, a SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE first removes the file
// and then ends the process as the signal would have (a parent's choice to ignore one of them
// stands). Only one such file is watched at a time; a path of 4096 bytes or more is not removed
// by a signal (the caller's own exit paths still remove it).
std::FILE* create_file_beside(const char* path, std::string& name);

// Ends the removal on a signal of the file create_file_beside made.
void keep_on_signal();

// With `hold` set, the signals above wait until hold_signals(false) is called, so that a pair of
// renames is never cut in two.
void hold_signals(bool hold);

// Gives the file open as `stream` the owner, group and permission bits of the file open as
// `original`. The owner is kept where the system allows it; where it does not, the set-user and
// set-group bits are dropped, so the new file never grants more than the old one.
void copy_file_attributes(std::FILE* original, std::FILE* stream);

// Writes the stream's buffer and asks the system to put the file on disk. False (errno set) when
// either fails.
bool sync_file(std::FILE* stream);

// Renames `from` to `to`, replacing `to` in one step. False (errno set) on failure.
bool replace_file(const char* from, const char* to);

// Removes the file `path`; a failure is ignored.
void remove_file(const char* path);

}  // namespace varn
