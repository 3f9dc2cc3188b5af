// The identity of a file, which tells whether two names lead to the same file: device and inode
// on POSIX, volume serial number and file index on Windows. Tests: tests/e2e/cases_files_kept.py.
#pragma once

#include <cstdint>

namespace varn {

struct FileIdentity {
  std::uint64_t volume;  // the device, or the volume's serial number
  std::uint64_t file;    // the inode, or the file index
};

// When `name` is a regular file that the system gives an identity (a file system without inode
// numbers gives none), sets `out` and returns true; false otherwise.
bool regular_file_identity(const char* name, FileIdentity& out);

}  // namespace varn
