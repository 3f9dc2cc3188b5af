// Wildcard expansion of argument words, one directory level after another from the innermost
// level out. Tests: tests/dos/wildcard_expansion_test.cpp, tests/e2e/cases_wildcard_depth.py.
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

// A word whose directory part holds a wildcard is expanded in levels. Level 0 is the whole word;
// the directory part of level k, up to and including its last separator, is the pattern of
// level k + 1, which asks for directories. Every level's pattern is therefore a prefix of the
// word, and the separators that split the levels are the word's own separators. A level needs
// the directory list of the level below it, so the levels run from the innermost one outwards,
// each handing its names to the next as its directory list; the stack and the memory kept do
// not grow with the number of levels.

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

bool is_slash(unsigned char c) {
  return c == '/' || c == '\\';
}

bool is_wildcard(unsigned char c) {
  return c == '*' || c == '?' || c == '[' || c == '{';
}

// What one level searches for: the names matching `name` with `attributes`; when none matches,
// the level stands for the first `pattern_len` bytes of the word.
struct Level {
  const char* word;
  std::size_t pattern_len;
  char* name;  // owned by whoever made the level
  std::uint32_t attributes;
};

// Where a directory list comes from. A list that holds names found by a level gets a '/' after
// each name whose last separator is not its final character; any other list (the current
// directory, the typed directory part, a level's own pattern) already ends with its separator.
enum class ListKind { FOUND, ENDS_WITH_SEPARATOR };

// The search text of one directory: the directory, its '/' when one is added, then "*.*".
// Reused for every directory of an expansion.
struct SearchText {
  char* data = nullptr;
  std::size_t capacity = 0;
};

// Runs one level over `directories` (freed): for each directory in list order, the names its
// search yields that match the level's name, each after the directory and the added '/', the
// name lower-cased under OPT_LOWER_MATCHES. Nothing matched: one copy of the level's pattern,
// and `kind` becomes ENDS_WITH_SEPARATOR. Otherwise the names, sorted under OPT_SORT_MATCHES,
// with "./" before a name that begins with '-', and `kind` becomes FOUND.
WordList run_level(DosContext& ctx, WordList& directories, ListKind& kind, const Level& level,
                   SearchText& text) {
  WordList result = word_list_new();
  for (std::size_t i = 0; i < directories.count; ++i) {
    const char* directory = directories.words[i];
    std::size_t dir_len = std::strlen(directory);
    bool add_slash =
        kind == ListKind::FOUND && dir_len > 0 &&
        last_separator(ctx, directory, dir_len) != static_cast<std::ptrdiff_t>(dir_len) - 1;
    std::size_t prefix_len = dir_len + (add_slash ? 1 : 0);
    if (text.capacity < prefix_len + 4) {
      text.capacity = prefix_len + 4;
      text.data = static_cast<char*>(cmdline_realloc(text.data, text.capacity));
    }
    std::memcpy(text.data, directory, dir_len);
    if (add_slash) text.data[dir_len] = '/';
    std::memcpy(text.data + prefix_len, "*.*", 4);
    DirectorySearch search = choose_directory_search(ctx, directory);
    for (const char* name = search(ctx, text.data, level.attributes); name != nullptr;
         name = search(ctx, nullptr, level.attributes)) {
      if (!match_name(ctx, name, level.name)) continue;
      std::size_t name_len = std::strlen(name);
      char* entry = static_cast<char*>(cmdline_alloc(prefix_len + name_len + 1));
      std::memcpy(entry, text.data, prefix_len);
      std::memcpy(entry + prefix_len, name, name_len);
      if ((ctx.options & OPT_LOWER_MATCHES) != 0) lower_ascii_in_place(ctx, entry + prefix_len);
      word_list_append(result, entry);
    }
  }
  word_list_free(directories);

  if (result.count == 0) {
    word_list_append(result, cmdline_copy(level.word, level.pattern_len));
    kind = ListKind::ENDS_WITH_SEPARATOR;
    return result;
  }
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
  kind = ListKind::FOUND;
  return result;
}

// The level whose pattern is word[0..end] (end: a '/' or '\', the separator of the level
// above), with `sep` the separator before it (-1: none). Its name is the text between them; it
// asks for directories.
Level inner_level(const char* word, std::size_t end, std::ptrdiff_t sep) {
  std::size_t begin = static_cast<std::size_t>(sep + 1);
  return Level{word, end + 1, cmdline_copy(word + begin, end - begin), ATTR_DIRECTORY_PART};
}

// The directory list of the directory part word[0..end], where `end` is a '/' or '\' that
// begins a character and a wildcard comes before it: the names that expanding word[0..end]
// by itself gives, with `kind` saying where they come from.
//
// The level whose pattern ends at the separator `t` (with `s` the separator before it, the last
// '/' or '\' before `t`, or else the last ':') stops the descent when its name is empty (s is
// t - 1), when `s` is no '/' or '\', or when no wildcard comes before `s`: it searches the typed
// directory part, or stands for itself. The innermost level is the outermost such level; the
// levels outside it end at the word's following separators up to `end`. One forward pass finds
// it, skipping double-byte characters as last_separator does; a second runs the levels.
WordList expand_directory_part(DosContext& ctx, const char* word, std::size_t end, ListKind& kind,
                               SearchText& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(word);
  std::size_t innermost_end = end;
  std::ptrdiff_t innermost_sep = -1;
  std::ptrdiff_t slash = -1;
  std::ptrdiff_t colon = -1;
  bool wildcard_seen = false;
  bool wildcard_before_slash = false;
  for (std::size_t i = 0; i <= end; ++i) {
    if (i < end && starts_double_byte(ctx, bytes + i)) {
      ++i;
    } else if (i == end || is_slash(bytes[i])) {
      auto at = static_cast<std::ptrdiff_t>(i);
      if (slash < 0 || !wildcard_before_slash || slash == at - 1) {
        innermost_end = i;
        innermost_sep = slash >= 0 ? slash : colon;
      }
      slash = at;
      wildcard_before_slash = wildcard_seen;
    } else if (bytes[i] == ':') {
      colon = static_cast<std::ptrdiff_t>(i);
    } else if (is_wildcard(bytes[i])) {
      wildcard_seen = true;
    }
  }

  WordList directories = word_list_new();
  kind = ListKind::ENDS_WITH_SEPARATOR;
  if (innermost_sep + 1 == static_cast<std::ptrdiff_t>(innermost_end)) {
    // An empty name matches nothing: the level stands for itself.
    word_list_append(directories, cmdline_copy(word, innermost_end + 1));
  } else {
    std::size_t typed_len = static_cast<std::size_t>(innermost_sep + 1);
    word_list_append(directories, cmdline_copy(word, typed_len));
    Level level = inner_level(word, innermost_end, innermost_sep);
    directories = run_level(ctx, directories, kind, level, text);
    cmdline_free(level.name);
  }

  std::size_t sep = innermost_end;
  for (std::size_t i = innermost_end + 1; i <= end; ++i) {
    if (i < end && starts_double_byte(ctx, bytes + i)) {
      ++i;
    } else if (i == end || is_slash(bytes[i])) {
      Level level = inner_level(word, i, static_cast<std::ptrdiff_t>(sep));
      directories = run_level(ctx, directories, kind, level, text);
      cmdline_free(level.name);
      sep = i;
    }
  }
  return directories;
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
  if (sep >= 0) {
    name_pattern = cmdline_copy(pattern + sep + 1, len - static_cast<std::size_t>(sep) - 1);
  } else {
    name_pattern = cmdline_copy(pattern, len);
  }
  std::size_t name_len = std::strlen(name_pattern);
  if (name_len > 0 && (name_pattern[name_len - 1] == '/' || name_pattern[name_len - 1] == '\\') &&
      last_separator(ctx, name_pattern, name_len) == static_cast<std::ptrdiff_t>(name_len) - 1) {
    name_pattern[name_len - 1] = '\0';
  }

  if (name_pattern[0] == '\0') {
    // An empty name matches no entry of any directory, so the word stays as it is, and its
    // directory part is not expanded.
    cmdline_free(name_pattern);
    WordList result = word_list_new();
    word_list_append(result, cmdline_copy(pattern, len));
    return result;
  }

  SearchText text;
  ListKind kind = ListKind::ENDS_WITH_SEPARATOR;
  WordList directories;
  if (sep < 0) {
    directories = word_list_new();
    word_list_append(directories, cmdline_copy("", 0));
  } else {
    auto dir_len = static_cast<std::size_t>(sep) + 1;
    char* directory_part = cmdline_copy(pattern, dir_len);
    if (pattern[sep] != ':' && has_wildcard(ctx, directory_part)) {
      directories = expand_directory_part(ctx, pattern, static_cast<std::size_t>(sep), kind, text);
      cmdline_free(directory_part);
    } else {
      directories = word_list_new();
      word_list_append(directories, directory_part);
    }
  }
  WordList result =
      run_level(ctx, directories, kind, Level{pattern, len, name_pattern, attributes}, text);
  cmdline_free(text.data);
  cmdline_free(name_pattern);
  return result;
}

}  // namespace varn
