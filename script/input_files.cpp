// The identity of each named input (script/input_files.h), in an array owned by the record.
#include "script/input_files.h"

#include <cstring>

#include "support/checked_memory.h"

namespace varn {

void note_input_files(InputFiles& inputs, const char* const* names) {
  free_checked(inputs.identities);
  free_checked(inputs.absent);
  // Cleared before the early returns, so a null or empty list leaves an empty record with no
  // pointer to freed memory.
  inputs.identities = nullptr;
  inputs.count = 0;
  inputs.absent = nullptr;
  inputs.absent_count = 0;
  if (names == nullptr) return;
  std::size_t count = 0;
  while (names[count] != nullptr) ++count;
  if (count == 0) return;
  // Either array may need a slot for every name. For "a", "-" and "b", where only "a" is a regular
  // file, three slots each are allocated and both counts end at 1.
  inputs.identities = static_cast<FileIdentity*>(alloc_checked(count * sizeof(FileIdentity)));
  inputs.absent = static_cast<const char**>(alloc_checked(count * sizeof(const char*)));
  for (std::size_t i = 0; i < count; ++i) {
    if (std::strcmp(names[i], "-") == 0) continue;
    // The lookup fills the next free slot, which counts as used only once `count` advances.
    if (regular_file_identity(names[i], inputs.identities[inputs.count])) {
      ++inputs.count;
    } else {
      inputs.absent[inputs.absent_count++] = names[i];
    }
  }
}

bool is_input_file(const InputFiles& inputs, const char* name) {
  if (inputs.count == 0) return false;
  FileIdentity file;
  if (!regular_file_identity(name, file)) return false;
  for (std::size_t i = 0; i < inputs.count; ++i) {
    // Both must match, as inode numbers are unique only within one volume.
    if (inputs.identities[i].volume == file.volume && inputs.identities[i].file == file.file) {
      return true;
    }
  }
  return false;
}

bool created_input_file(const InputFiles& inputs, const char* name) {
  if (inputs.absent_count == 0) return false;
  FileIdentity file;
  if (!regular_file_identity(name, file)) return false;
  for (std::size_t i = 0; i < inputs.absent_count; ++i) {
    FileIdentity input;
    // Looked up again because the name had no identity when noted; comparing identities also
    // matches "out" with "./out".
    if (regular_file_identity(inputs.absent[i], input) && input.volume == file.volume &&
        input.file == file.file) {
      return true;
    }
  }
  return false;
}

}  // namespace varn
