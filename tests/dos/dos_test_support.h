// Helpers of the dos tests: the system lead-byte table of Shift_JIS to inject and conversion of
// word vectors for comparison. The tests run in a scratch tree (tests/common/scratch_dir.h).
#pragma once

#include <string>
#include <vector>

#include "common/scratch_dir.h"
#include "dos/word_list.h"

namespace varn_test {

// Lead-byte ranges of code page 932 (Shift_JIS): 81-9F and E0-FC.
extern const unsigned char SJIS_LEAD_RANGES[];

// The texts of a null-ended vector, which is freed.
std::vector<std::string> take_words(char** vector, int count);
std::vector<std::string> take_words(varn::WordList& list);

}  // namespace varn_test
