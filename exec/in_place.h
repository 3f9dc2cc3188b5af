// Editing input files in place (-i): the edited text of each file goes to a new file beside it,
// which replaces the file once it has been read to its end; with a backup suffix the original is
// kept under the backup name. Until that moment the original is untouched, and a run that fails
// or is interrupted removes the new file. Tests: tests/exec/in_place_test.cpp,
// tests/e2e/cases_options.py and tests/driver/live_run_test.cpp.
#pragma once

#include <cstdio>
#include <string>

namespace varn {

// Whether the input `name` can be edited in place. When it cannot, says why on standard error
// ("<program>: can't read <name>: <reason>" when it cannot be examined, "<program>: couldn't edit
// <name>: not a regular file" for "-", a directory, a device or a pipe) and returns false; the
// caller counts it as an input that could not be read.
bool in_place_accepts(const char* name);

// Starts the new copy of the input `name`, which is open as `input`: it gets the owner and
// permission bits of the original; the caller makes it the edit output. Returns the new copy. A
// symbolic link is followed, so the file it leads to is edited and the link stays. Ends the run
// when the copy cannot be created
// ("couldn't create a new copy of <name>: <reason>") or when the backup name would be the file
// itself.
std::FILE* in_place_begin(const char* name, std::FILE* input);

// Finishes the file being edited, if one is: the new copy is written out and put on disk, the
// original is renamed to its backup name when there is a suffix, and the copy is renamed over the
// original; the caller makes standard output the edit output again. A failure ends the run with the
// original still under its own name ("couldn't rename <from> to <to>: <reason>" for a rename).
void in_place_commit();

// Whether `stream` is the new copy of the file being edited (written like standard output, in
// large blocks and not flushed after every line).
bool stream_is_edit_copy(std::FILE* stream);

// The backup name of `path` for `suffix`: each '*' in the suffix stands for the file's base name,
// and a suffix without '*' is appended to the base name. A suffix holding no '*' but a '/' is read
// as if a '*' followed its last '/' (so "bak/" keeps f as bak/f). A relative result is placed in
// the directory of `path`; an absolute one stands as it is.
std::string backup_name(const char* path, const char* suffix);

#ifdef VARN_TEST_HOOKS
// Test-only: forgets a file left half-edited by a run that was abandoned in the same process (the
// fuzz targets): its new copy is removed (the run's editor, which wrote to it, is gone). The copy's
// stream is not touched; the caller closes it.
void abandon_in_place_edit_for_test();
#endif

}  // namespace varn
