// A hash index of the r and w names the script compiler has seen, so that finding the shared entry
// of a name costs the same for the ten-thousandth name as for the first. Implemented in
// script/file_name_index.cpp; tests: tests/script/file_name_index_test.cpp.
#pragma once

#include <cstddef>

#include "script/program_model.h"

namespace varn {

// Open addressing over the entries of the file list; the index holds pointers only, the entries
// belong to the list. Held by CompilerState.
struct FileNameIndex {
  ScriptFile** slots = nullptr;  // owned; `capacity` slots, null where free
  std::size_t capacity = 0;      // 0, or a power of two at least twice `count`
  std::size_t count = 0;
};

// The entry of `name` whose for_reading equals `for_reading`, or null.
ScriptFile* find_file_name(const FileNameIndex& index, const char* name, bool for_reading);

// Adds `entry` (not yet in the index) by its name and for_reading; grows the table when half
// full. Ends the run through fatal_error when memory runs out.
void add_file_name(FileNameIndex& index, ScriptFile* entry);

// Frees the table (not the entries) and leaves the index empty.
void clear_file_names(FileNameIndex& index);

}  // namespace varn
