// Editing input files in place (-i): the edited text of each file goes to a new file beside it,
// which replaces the file once it has been read to its end; with a backup suffix the original is
// kept under the backup name. Until that moment the original is untouched, and a run that fails
// or is interrupted removes the new file. Tests: tests/exec/in_place_test.cpp,
// tests/e2e/cases_options.py and tests/driver/live_run_test.cpp.
#pragma once

#include <cstdio>
#include <string>

namespace varn {

struct Editor;

// The file being edited in place, a part of the editor; `copy` is null when none is. The strings
// are kept from file to file.
struct InPlaceEdit {
  std::FILE* copy;        // the new copy, open for writing; the edit output meanwhile
  std::string shown;      // the name as the command line gave it, for messages
  std::string target;     // the file that is replaced: the name, or where its link leads
  std::string copy_name;  // the path of the new copy
  std::string backup;     // the backup path, empty without a suffix
};

// Whether the input `name` can be edited in place. When it cannot, says why on standard error
// ("<program>: can't read <name>: <reason>" when it cannot be examined, "<program>: couldn't edit
// <name>: not a regular file" for "-", a directory, a device or a pipe) and returns false; the
// caller counts it as an input that could not be read.
bool in_place_accepts(const char* name);

// Starts the new copy of the input `name`, which is open as `input`, recorded in editor.in_place:
// it gets the owner and permission bits of the original and becomes the edit output
// (editor.output) and editor.streams.edit_copy. Until it is committed or abandoned, the process
// exit (a fatal error, say) removes the copy; `editor` must stay where it is until then. A
// symbolic link is followed, so the file it leads to is edited and the link stays. Ends the run
// when the copy cannot be created
// ("couldn't create a new copy of <name>: <reason>") or when the backup name would be the file
// itself.
void in_place_begin(Editor& editor, const char* name, std::FILE* input);

// Finishes the file being edited in editor.in_place, if one is: the new copy is written out (the
// newline it owes is dropped) and put on disk, the original is renamed to its backup name when
// there is a suffix, and the copy is renamed over the original; standard output becomes the edit
// output again. A failure ends the run with the
// original still under its own name ("couldn't rename <from> to <to>: <reason>" for a rename).
void in_place_commit(Editor& editor);

// Forgets a file left half-edited in `edit` by a run that ended early, by unwinding (a test
// harness) or with the editor released before the commit: its new copy is removed. The copy's
// stream is not touched; whoever opened the run's streams closes it. Releases the strings.
void in_place_abandon(InPlaceEdit& edit);

// The backup name of `path` for `suffix`: each '*' in the suffix stands for the file's base name,
// and a suffix without '*' is appended to the base name. A suffix holding no '*' but a '/' is read
// as if a '*' followed its last '/' (so "bak/" keeps f as bak/f). A relative result is placed in
// the directory of `path`; an absolute one stands as it is.
std::string backup_name(const char* path, const char* suffix);

}  // namespace varn
