// The identity of each named input (script/input_files.h), in an array owned by the record.
#include "script/input_files.h"

#include <cstring>

#include "support/checked_memory.h"

namespace varn {

void note_input_files(InputFiles& inputs, const char* const* names) {
  free_checked(inputs.identities);
  inputs.identities = nullptr;
  inputs.count = 0;
  if (names == nullptr) return;
  std::size_t count = 0;
  while (names[count] != nullptr) ++count;
  if (count == 0) return;
  inputs.identities = static_cast<FileIdentity*>(alloc_checked(count * sizeof(FileIdentity)));
  for (std::size_t i = 0; i < count; ++i) {
    if (std::strcmp(names[i], "-") == 0) continue;
    if (regular_file_identity(names[i], inputs.identities[inputs.count])) ++inputs.count;
  }
}

bool is_input_file(const InputFiles& inputs, const char* name) {
  if (inputs.count == 0) return false;
  FileIdentity file;
  if (!regular_file_identity(name, file)) return false;
  for (std::size_t i = 0; i < inputs.count; ++i) {
    if (inputs.identities[i].volume == file.volume && inputs.identities[i].file == file.file) {
      return true;
    }
  }
  return false;
}

}  // namespace varn
