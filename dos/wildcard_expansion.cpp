// Wildcard expansion of argument words. Tests: tests/dos/wildcard_expansion_test.cpp.
#include "dos/wildcard_expansion.h"

#include <cstdlib>
#include <cstring>

#include "dos/cmdline_memory.h"
#include "dos/cmdline_options.h"
#include "dos/directory_search.h"
#include "dos/dos_context.h"
#include "dos/lead_bytes.h"
#include "dos/name_match.h"

namespace varn {

namespace {

int compare_for_sort(const void* a, const void* b) {
  return compare_entries(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

// A new text: `a` followed by `b`.
char* join(const char* a, const char* b) {
  std::size_t len_a = std::strlen(a);
  std::size_t len_b = std::strlen(b);
  char* text = static_cast<char*>(cmdline_alloc(len_a + len_b + 1));
  std::memcpy(text, a, len_a);
  std::memcpy(text + len_a, b, len_b);
  return text;
}

}  // namespace

int compare_entries(const char* a, const char* b) {
  return std::strcmp(a, b);
}

WordList expand_pattern(DosContext& ctx, const char* pattern) {
  ensure_dos_lead_bytes(ctx);
  std::uint32_t attributes = ctx.options & OPT_SEARCH_ATTRIBUTES;
  std::size_t len = std::strlen(pattern);

  // A final separator other than ':' asks for directories; the separator before it then splits.
  std::ptrdiff_t sep = last_separator(ctx, pattern, len);
  if (sep >= 0 && pattern[sep] != ':' && static_cast<std::size_t>(sep) == len - 1) {
    attributes = ATTR_DIRECTORY_PART;
    sep = last_separator(ctx, pattern, len - 1);
  }

  char* name_pattern;
  char* directory_part = nullptr;
  if (sep >= 0) {
    directory_part = cmdline_copy(pattern, static_cast<std::size_t>(sep) + 1);
    name_pattern = cmdline_copy(pattern + sep + 1, len - static_cast<std::size_t>(sep) - 1);
  } else {
    name_pattern = cmdline_copy(pattern, len);
  }
  std::size_t name_len = std::strlen(name_pattern);
  if (name_len > 0 && (name_pattern[name_len - 1] == '/' || name_pattern[name_len - 1] == '\\') &&
      last_separator(ctx, name_pattern, name_len) == static_cast<std::ptrdiff_t>(name_len) - 1) {
    name_pattern[name_len - 1] = '\0';
  }

  WordList result = word_list_new();
  if (name_pattern[0] == '\0') {
    // An empty name matches no entry of any directory, so the word stays as it is, and its
    // directory part is not expanded: a run of separators would recurse once per separator.
    cmdline_free(directory_part);
    cmdline_free(name_pattern);
    word_list_append(result, cmdline_copy(pattern, len));
    return result;
  }

  WordList directories = word_list_new();
  if (directory_part == nullptr) {
    word_list_append(directories, cmdline_copy("", 0));
  } else if (pattern[sep] != ':' && has_wildcard(ctx, directory_part)) {
    word_list_free(directories);
    directories = expand_pattern(ctx, directory_part);
    cmdline_free(directory_part);
  } else {
    word_list_append(directories, directory_part);
  }

  for (std::size_t i = 0; i < directories.count; ++i) {
    const char* directory = directories.words[i];
    std::size_t dir_len = std::strlen(directory);
    std::ptrdiff_t dir_sep = last_separator(ctx, directory, dir_len);
    bool add_slash = dir_len > 0 && dir_sep != static_cast<std::ptrdiff_t>(dir_len) - 1;
    char* prefix = join(directory, add_slash ? "/" : "");
    char* search_text = join(prefix, "*.*");
    DirectorySearch search = choose_directory_search(ctx, directory);
    for (const char* name = search(ctx, search_text, attributes); name != nullptr;
         name = search(ctx, nullptr, attributes)) {
      if (!match_name(ctx, name, name_pattern)) continue;
      char* entry = join(prefix, name);
      if ((ctx.options & OPT_LOWER_MATCHES) != 0)
        lower_ascii_in_place(ctx, entry + std::strlen(prefix));
      word_list_append(result, entry);
    }
    cmdline_free(search_text);
    cmdline_free(prefix);
  }

  if (result.count == 0) {
    word_list_append(result, cmdline_copy(pattern, len));
  } else {
    if ((ctx.options & OPT_SORT_MATCHES) != 0) {
      std::qsort(result.words, result.count, sizeof(char*), compare_for_sort);
    }
    // A found name is an operand, never an option: one that begins with '-' gets "./" before it,
    // so a file called "-n" or "-ew x" cannot change what the run does.
    for (std::size_t i = 0; i < result.count; ++i) {
      if (result.words[i][0] != '-') continue;
      char* operand = join("./", result.words[i]);
      cmdline_free(result.words[i]);
      result.words[i] = operand;
    }
  }
  word_list_free(directories);
  cmdline_free(name_pattern);
  return result;
}

}  // namespace varn
