// A growable vector of owned texts, kept ended by a null entry, for the argument words and the
// names a wildcard pattern expands to. Tests: tests/dos/.
#pragma once

#include <cstddef>

namespace varn {

struct WordList {
  char** words;          // owned, together with every text in it
  std::size_t count;     // texts in use; words[count] is null
  std::size_t capacity;  // entries allocated
};

// An empty list with room for 128 entries.
WordList word_list_new();

// Appends `text` (ownership passes to the list). The list grows by 128 entries whenever only the
// entry for the null end is left, so words[count] always exists.
void word_list_append(WordList& list, char* text);

// Frees the texts and the vector.
void word_list_free(WordList& list);

}  // namespace varn
