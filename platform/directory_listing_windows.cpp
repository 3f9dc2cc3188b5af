// Directory listings over FindFirstFileA/FindNextFileA for the wildcard expansion on Windows,
// with the entries' DOS attributes and 8.3 aliases. Tests: tests/dos/ (run under wine).
#ifdef _WIN32
#include <windows.h>

#include <string>

#include "platform/directory_listing.h"

namespace varn {

struct DirectoryListing {
  HANDLE search;
  WIN32_FIND_DATAA found;
  bool pending;  // `found` holds an entry not yet handed out (the one FindFirstFileA returned)
};

DirectoryListing* open_directory_listing(const char* path) {
  std::string pattern = path;
  if (!pattern.empty() && pattern.back() != '/' && pattern.back() != '\\' &&
      pattern.back() != ':') {
    pattern += '\\';
  }
  pattern += "*";
  auto* listing = new DirectoryListing{};
  listing->search = FindFirstFileA(pattern.c_str(), &listing->found);
  if (listing->search == INVALID_HANDLE_VALUE) {
    delete listing;
    return nullptr;
  }
  listing->pending = true;
  return listing;
}

bool read_directory_entry(DirectoryListing* listing, DirectoryEntry* entry) {
  if (!listing->pending && !FindNextFileA(listing->search, &listing->found)) return false;
  listing->pending = false;
  const WIN32_FIND_DATAA& found = listing->found;
  entry->name = found.cFileName;
  // The system leaves the alias empty when the long name is itself a valid 8.3 name.
  entry->short_name =
      found.cAlternateFileName[0] != '\0' ? found.cAlternateFileName : found.cFileName;
  entry->is_directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  entry->is_hidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
  entry->is_system = (found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
  return true;
}

void close_directory_listing(DirectoryListing* listing) {
  if (listing == nullptr) return;
  FindClose(listing->search);
  delete listing;
}

}  // namespace varn
#endif
