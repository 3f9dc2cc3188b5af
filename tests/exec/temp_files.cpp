// Scratch directories and whole-file reads for the executor tests (tests/exec/temp_files.h).
#include "temp_files.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace varn_test {

TempDir::TempDir() {
  // mkdtemp overwrites the six X's in place, so the template must be writable and end in a null
  // byte; dir_ copies the result before this buffer goes away.
  std::vector<char> pattern{'/', 't', 'm', 'p', '/', 'v', 'a', 'r', 'n',
                            'x', '.', 'X', 'X', 'X', 'X', 'X', 'X', '\0'};
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) std::abort();
  dir_ = made;
}

TempDir::~TempDir() {
  if (DIR* dir = opendir(dir_.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") unlink((dir_ + "/" + name).c_str());
    }
    closedir(dir);
  }
  // rmdir removes only an empty directory, so it has to follow the unlink loop.
  rmdir(dir_.c_str());
}

std::string TempDir::path(const std::string& name) const {
  return dir_ + "/" + name;
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string full = path(name);
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The bytes are flushed when out is destroyed on return, so callers can read the file at once.
  return full;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream all;
  // An empty file inserts nothing and sets failbit on all, yet str() still gives "".
  all << in.rdbuf();
  return all.str();
}

}  // namespace varn_test
