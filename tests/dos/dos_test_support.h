// Helpers of the dos tests: a temporary directory tree to run in, the system lead-byte table of
// Shift_JIS to inject, and conversion of word vectors for comparison.
#pragma once

#include <string>
#include <vector>

#include "dos/word_list.h"

namespace varn_test {

// Lead-byte ranges of code page 932 (Shift_JIS): 81-9F and E0-FC.
extern const unsigned char SJIS_LEAD_RANGES[];

// Creates a fresh temporary directory, makes it the working directory and removes it (with
// everything in it) on destruction, returning to the former working directory.
class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  // Writes `content` to `path` (relative), making directories on the way. A path ending with
  // '/' makes a directory.
  void add(const std::string& path, const std::string& content = "");

 private:
  std::string root_;
  std::string former_;
};

// The texts of a null-ended vector, which is freed.
std::vector<std::string> take_words(char** vector, int count);
std::vector<std::string> take_words(varn::WordList& list);

}  // namespace varn_test
