// Directory listings over opendir/readdir for the wildcard expansion (the Windows twin is
// directory_listing_windows.cpp). Tests: tests/dos/.
#ifndef _WIN32
#include "platform/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>

namespace varn {

struct DirectoryListing {
  DIR* dir;
  std::string path;   // the directory with a trailing '/', for stat of entries of unknown type
  std::string entry;  // scratch path of the entry being examined
};

DirectoryListing* open_directory_listing(const char* path) {
  std::string dir_path = path[0] == '\0' ? std::string(".") : std::string(path);
  for (char& c : dir_path) {
    if (c == '\\') c = '/';
  }
  DIR* dir = opendir(dir_path.c_str());
  if (dir == nullptr) return nullptr;
  if (dir_path.back() != '/') dir_path += '/';
  return new DirectoryListing{dir, dir_path, std::string()};
}

bool read_directory_entry(DirectoryListing* listing, DirectoryEntry* entry) {
  dirent* found = readdir(listing->dir);
  if (found == nullptr) return false;
  entry->name = found->d_name;
  entry->short_name = found->d_name;
  entry->is_hidden = false;
  entry->is_system = false;
  if (found->d_type == DT_DIR) {
    entry->is_directory = true;
  } else if (found->d_type == DT_UNKNOWN || found->d_type == DT_LNK) {
    listing->entry = listing->path;
    listing->entry += found->d_name;
    struct stat info;
    entry->is_directory = stat(listing->entry.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  } else {
    entry->is_directory = false;
  }
  return true;
}

void close_directory_listing(DirectoryListing* listing) {
  if (listing == nullptr) return;
  closedir(listing->dir);
  delete listing;
}

}  // namespace varn
#endif
