// The directory searches over the platform's directory listing. Tests:
// tests/dos/wildcard_expansion_test.cpp.
#include "dos/directory_search.h"

#include <cstring>
#include <string>

#include "dos/cmdline_options.h"
#include "dos/dos_context.h"
#include "platform/directory_listing.h"
#include "platform/dos_services.h"
#include "support/checked_io.h"

namespace varn {

namespace {

// The one active search is the context's `search`, with its attributes. A search text always ends
// with "*.*": the system is asked for every entry and the expansion's matcher filters them.

bool begins_with_dot(const char* name) {
  return name[0] == '.';
}

bool is_dot_or_dot_dot(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

bool start(DosContext& ctx, const char* text, std::uint32_t attributes) {
  close_directory_listing(ctx.search);
  std::size_t len = std::strlen(text);
  std::string directory(text, len >= 3 ? len - 3 : 0);  // the text without its "*.*"
  ctx.search = open_directory_listing(directory.c_str());
  ctx.search_attributes = attributes;
  return ctx.search != nullptr;
}

// Walks the active listing, passing over entries whose attributes the search did not ask for and
// what `pass_over` rejects; returns the long or the short name of the entry it accepts, and
// closes the listing at the end.
template <typename Rule>
const char* next_accepted(DosContext& ctx, bool short_names, Rule pass_over) {
  if (ctx.search == nullptr) return nullptr;
  DirectoryEntry entry;
  while (read_directory_entry(ctx.search, &entry)) {
    if (entry.is_directory && (ctx.search_attributes & ATTR_DIRECTORY) == 0) continue;
    if (entry.is_hidden && (ctx.search_attributes & ATTR_HIDDEN) == 0) continue;
    if (entry.is_system && (ctx.search_attributes & ATTR_SYSTEM) == 0) continue;
    if (!pass_over(entry)) return short_names ? entry.short_name : entry.name;
  }
  close_directory_listing(ctx.search);
  ctx.search = nullptr;
  return nullptr;
}

bool dot_name_hidden(const DosContext& ctx, const DirectoryEntry& entry) {
  return (ctx.options & OPT_DOT_NAMES_HIDDEN) != 0 && begins_with_dot(entry.name) &&
         (ctx.search_attributes & ATTR_HIDDEN) == 0;
}

}  // namespace

const char* search_dos_names(DosContext& ctx, const char* text, std::uint32_t attributes) {
  if (text != nullptr && !start(ctx, text, attributes)) return nullptr;
  return next_accepted(ctx, true, [&ctx](const DirectoryEntry& entry) {
    if ((ctx.search_attributes & ATTR_DIRECTORIES_ONLY) != 0 &&
        (!entry.is_directory || begins_with_dot(entry.name))) {
      return true;
    }
    return dot_name_hidden(ctx, entry);
  });
}

const char* search_long_names(DosContext& ctx, const char* text, std::uint32_t attributes) {
  if (text != nullptr && !start(ctx, text, attributes)) return nullptr;
  return next_accepted(ctx, false, [&ctx](const DirectoryEntry& entry) {
    if (is_dot_or_dot_dot(entry.name)) return true;
    if ((ctx.search_attributes & ATTR_DIRECTORIES_ONLY) != 0 && !entry.is_directory) return true;
    return dot_name_hidden(ctx, entry);
  });
}

DirectorySearch choose_directory_search(DosContext& ctx, const char* directory) {
  if (!long_names_requested() || (ctx.options & OPT_LONG_NAME_SEARCH) == 0) {
    return search_dos_names;
  }
  char root[4] = {'C', ':', '\\', '\0'};
  const char* query = root;
  if (directory[0] == '\\' && directory[1] == '\\') {
    query = directory;
  } else if (((directory[0] >= 'A' && directory[0] <= 'Z') ||
              (directory[0] >= 'a' && directory[0] <= 'z')) &&
             directory[1] == ':') {
    root[0] = directory[0];
  } else {
    root[0] = static_cast<char>('A' + current_drive());
  }
  return volume_has_long_names(query) ? search_long_names : search_dos_names;
}

}  // namespace varn
