// The device and inode of each named input (script/input_files.h), in an array kept for the run.
#include "script/input_files.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstring>

#include "support/checked_memory.h"

namespace varn {
namespace {

struct FileIdentity {
  dev_t device;
  ino_t inode;
};

FileIdentity* identities = nullptr;  // owned; `identity_count` entries
std::size_t identity_count = 0;

// A regular file with a known identity. A file system that reports no inode numbers (0, as on
// some ports) gives no identity, and the check is then passed over rather than refusing every name.
bool regular_file(const char* name, struct stat& info) {
  return stat(name, &info) == 0 && S_ISREG(info.st_mode) && info.st_ino != 0;
}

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
    struct stat info;
    if (std::strcmp(names[i], "-") == 0 || !regular_file(names[i], info)) continue;
    identities[identity_count++] = FileIdentity{info.st_dev, info.st_ino};
  }
}

bool is_input_file(const char* name) {
  if (identity_count == 0) return false;
  struct stat info;
  if (!regular_file(name, info)) return false;
  for (std::size_t i = 0; i < identity_count; ++i) {
    if (identities[i].device == info.st_dev && identities[i].inode == info.st_ino) return true;
  }
  return false;
}

}  // namespace varn
