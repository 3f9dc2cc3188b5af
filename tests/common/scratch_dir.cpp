// Scratch directories and whole-file reads and writes (tests/common/scratch_dir.h).
#include "common/scratch_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace varn_test {

// Claims a fresh directory by trying numbered names under the temporary folder, and resolves every
// later name against the root stored here. Only ENTER fills former_, which tells the destructor
// whether it must change back before removing the tree. Writing a file through the object makes
// the missing parent directories first and then uses the same free function that tests can call
// directly.
ScratchDir::ScratchDir(Mode mode) {
  // The process id and a counter keep the directories of parallel test processes apart.
  static unsigned serial = 0;
  std::filesystem::path base = std::filesystem::temp_directory_path();
  std::filesystem::path made;
  for (;;) {
    made = base / ("varn-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::error_code error;
    // An existing directory gives false without an error, so the loop tries the next serial. A
    // real error, such as a missing base folder, would repeat forever and ends the loop as a test
    // failure.
    if (std::filesystem::create_directory(made, error)) break;
    if (error) {
      ADD_FAILURE() << made.string() << ": " << error.message();
      break;
    }
  }
  root_ = made.string();
  if (mode == ENTER) {
    former_ = std::filesystem::current_path().string();
    std::filesystem::current_path(root_);
  }
}

ScratchDir::~ScratchDir() {
  // Leave before removing: some systems refuse to delete a working directory.
  if (!former_.empty()) std::filesystem::current_path(former_);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string ScratchDir::path(const std::string& name) const {
  return (std::filesystem::path(root_) / name).string();
}

std::string ScratchDir::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path full = std::filesystem::path(root_) / name;
  if (!name.empty() && name.back() == '/') {
    std::filesystem::create_directories(full);
  } else {
    std::filesystem::create_directories(full.parent_path());
    write_file(full.string(), bytes);
  }
  return path(name);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace varn_test
