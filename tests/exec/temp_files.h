// Test helper for the executor tests: a scratch directory with files written and read whole.
#pragma once

#include <string>

namespace varn_test {

// A fresh directory under /tmp, removed with its files when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Full path of `name` inside the directory.
  std::string path(const std::string& name) const;
  // Creates (or replaces) `name` with exactly `bytes`; returns its full path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string dir_;
};

// The whole contents of the file at `path`, or "<missing>" when it cannot be opened.
std::string read_file(const std::string& path);

}  // namespace varn_test
