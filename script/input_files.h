// The input files named on the command line, remembered by device and inode before any script is
// compiled, so that a w file that is one of them is refused before it is truncated. Implemented in
// script/input_files.cpp; tests: tests/e2e/cases_files_kept.py.
#pragma once

#include <cstddef>

#include "platform/file_identity.h"

namespace varn {

// The identities of the named inputs that are regular files with one (platform/file_identity.h:
// a file system that reports no inode numbers gives none, and the check is then passed over
// rather than refusing every name). Held by the ScriptCompiler record.
struct InputFiles {
  FileIdentity* identities = nullptr;  // owned; `count` entries
  std::size_t count = 0;
  // The names that were no regular file when noted (most often: not there yet). A w file may
  // create one of them, and the run would then read back what it writes, without end.
  const char** absent = nullptr;  // owned array; the names belong to the caller
  std::size_t absent_count = 0;
};

// Remembers in `inputs` the device and inode of every name in `names` (a list ended by a null
// entry; null is an empty list) that is a regular file now. "-" (standard input) and names that
// do not exist or are not regular files are passed over: only a regular file loses its data when
// it is opened for writing. Replaces (and frees) what an earlier call remembered.
void note_input_files(InputFiles& inputs, const char* const* names);

// True when `name` is a regular file that is the same file (device and inode) as one in `inputs`.
bool is_input_file(const InputFiles& inputs, const char* name);

// True when `name`, just created as a w file, is now the same regular file as one of the inputs
// that were not there when they were noted.
bool created_input_file(const InputFiles& inputs, const char* name);

}  // namespace varn
