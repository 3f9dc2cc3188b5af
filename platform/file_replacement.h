// Stand-ins for the file-system services that editing a file in place needs: the kind of a file,
// a new file beside it, its owner and permission bits, a durable close, the rename over it, and
// the removal of a half-written file when the run is interrupted by a signal.
// Tests: tests/e2e/cases_options.py and tests/driver/in_place_test.cpp.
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
// set) when the directory does not let it be created.
std::FILE* create_file_beside(const char* path, std::string& name);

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

// While `path` is not null, a SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE first removes the file
// `path` and then ends the process as the signal would have. Null stops the removal. The handlers
// are installed at the first call. The path is copied; at most 4095 bytes of it are kept, and a
// longer path is not removed by a signal (the exit paths of the caller still remove it).
void remove_on_signal(const char* path);

}  // namespace varn
