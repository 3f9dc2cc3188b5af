// Growable vectors of owned texts. Tests: tests/dos/.
#include "dos/word_list.h"

#include "dos/cmdline_memory.h"

namespace varn {

namespace {
// Both vectors start with and grow by 128 entries, the size of a DOS command tail's worth of words.
constexpr std::size_t WORD_LIST_STEP = 128;
}  // namespace

WordList word_list_new() {
  WordList list;
  list.words = static_cast<char**>(cmdline_alloc(WORD_LIST_STEP * sizeof(char*)));
  list.count = 0;
  list.capacity = WORD_LIST_STEP;
  return list;
}

void word_list_append(WordList& list, char* text) {
  list.words[list.count++] = text;
  if (list.count + 1 >= list.capacity) {
    std::size_t grown = list.capacity + WORD_LIST_STEP;
    list.words = static_cast<char**>(cmdline_realloc(list.words, grown * sizeof(char*)));
    list.capacity = grown;
  }
  list.words[list.count] = nullptr;
}

void word_list_free(WordList& list) {
  for (std::size_t i = 0; i < list.count; ++i) cmdline_free(list.words[i]);
  cmdline_free(list.words);
  list.words = nullptr;
  list.count = list.capacity = 0;
}

}  // namespace varn
