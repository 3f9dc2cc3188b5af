// Helpers of the dos tests: word-vector conversion.
#include "dos_test_support.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/cmdline_memory.h"

namespace varn_test {

// Turns word vectors into strings that tests can compare, freeing each word and then the vector,
// and supplies lead-byte ranges as inclusive pairs closed by a zero pair.
const unsigned char SJIS_LEAD_RANGES[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};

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
  // Emptied first, so the list keeps no pointer to memory freed below.
  list.words = nullptr;
  list.count = list.capacity = 0;
  return take_words(vector, count);
}

}  // namespace varn_test
