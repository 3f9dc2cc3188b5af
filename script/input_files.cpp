// The identity of each named input (script/input_files.h), in an array kept for the run.
#include "script/input_files.h"

#include <cstddef>
#include <cstring>

#include "platform/file_identity.h"
#include "support/checked_memory.h"

namespace varn {
namespace {

// The identities of the named inputs that are regular files with one (platform/file_identity.h:
// a file system that reports no inode numbers gives none, and the check is then passed over
// rather than refusing every name).
FileIdentity* identities = nullptr;  // owned; `identity_count` entries
std::size_t identity_count = 0;

}  // namespace

void note_input_files(const char* const* names) {
  free_checked(identities);
  identities = nullptr;
  identity_count = 0;
  if (names == nullptr) return;
  std::size_t count = 0;
  while (names[count] != nullptr) ++count;
  if (count == 0) return;
  identities = static_cast<FileIdentity*>(alloc_checked(count * sizeof(FileIdentity)));
  for (std::size_t i = 0; i < count; ++i) {
    if (std::strcmp(names[i], "-") == 0) continue;
    if (regular_file_identity(names[i], identities[identity_count])) ++identity_count;
  }
}

bool is_input_file(const char* name) {
  if (identity_count == 0) return false;
  FileIdentity file;
  if (!regular_file_identity(name, file)) return false;
  for (std::size_t i = 0; i < identity_count; ++i) {
    if (identities[i].volume == file.volume && identities[i].file == file.file) return true;
  }
  return false;
}

}  // namespace varn
