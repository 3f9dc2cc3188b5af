// Helpers of the dos tests: temporary trees and word-vector conversion.
#include "dos_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/cmdline_memory.h"

namespace varn_test {

const unsigned char SJIS_LEAD_RANGES[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};

TempTree::TempTree() {
  // A fresh directory in the system's temporary folder (std::filesystem, so the tests also run
  // in the Windows build): the process id and a counter keep parallel runs apart.
  static unsigned serial = 0;
  std::filesystem::path base = std::filesystem::temp_directory_path();
  std::filesystem::path made;
  for (;;) {
    made = base / ("varn-dos-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::error_code error;
    if (std::filesystem::create_directory(made, error)) break;
    if (error) {
      ADD_FAILURE() << made.string() << ": " << error.message();
      break;
    }
  }
  root_ = made.string();
  former_ = std::filesystem::current_path().string();
  std::filesystem::current_path(root_);
}

TempTree::~TempTree() {
  std::filesystem::current_path(former_);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void TempTree::add(const std::string& path, const std::string& content) {
  std::filesystem::path full = std::filesystem::path(root_) / path;
  if (!path.empty() && path.back() == '/') {
    std::filesystem::create_directories(full);
    return;
  }
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out << content;
}

std::vector<std::string> take_words(char** vector, int count) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    words.emplace_back(vector[i]);
    varn::cmdline_free(vector[i]);
  }
  EXPECT_EQ(vector[count], nullptr) << "the vector must end with a null entry";
  varn::cmdline_free(vector);
  return words;
}

std::vector<std::string> take_words(varn::WordList& list) {
  char** vector = list.words;
  int count = static_cast<int>(list.count);
  list.words = nullptr;
  list.count = list.capacity = 0;
  return take_words(vector, count);
}

}  // namespace varn_test
