// Test helper: a scratch directory under the system's temporary folder, and whole-file reads and
// writes. Portable (std::filesystem), so the Windows build's tests use it too.
#pragma once

#include <string>

namespace varn_test {

// A fresh directory, removed with everything in it when the object goes away. With ENTER it is
// also the working directory for the object's lifetime, and the former one is restored after.
class ScratchDir {
 public:
  enum Mode { STAY, ENTER };
  explicit ScratchDir(Mode mode = STAY);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The full path of the directory itself.
  const std::string& root() const { return root_; }
  // The full path of `name` inside the directory ("" gives the directory and a separator).
  std::string path(const std::string& name) const;
  // Creates (or replaces) `name` inside the directory with exactly `bytes`, making directories on
  // the way; a name ending in '/' makes a directory. Returns the full path.
  std::string write(const std::string& name, const std::string& bytes = "") const;

 private:
  std::string root_;
  std::string former_;  // the working directory to return to, for ENTER
};

// The whole contents of the file at `path`, or "<missing>" when it cannot be opened.
std::string read_file(const std::string& path);
// Creates or replaces the file at `path` with exactly `bytes`.
void write_file(const std::string& path, const std::string& bytes);

}  // namespace varn_test
