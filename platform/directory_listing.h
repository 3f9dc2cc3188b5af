// The DOS directory searches (4Eh/4Fh and 714Eh/714Fh/71A1h): the entries of one directory with
// their attributes and short names, read with opendir/readdir (directory_listing.cpp) or with
// FindFirstFileA/FindNextFileA (directory_listing_windows.cpp). Tests: tests/dos/.
#pragma once

#include "platform/system_kind.h"

namespace varn {

// One entry. `name` and `short_name` point into the listing and live until the next read or the
// close.
struct DirectoryEntry {
  const char* name;        // the long name, as the directory stores it
  const char* short_name;  // the 8.3 alias; the name itself where it has none (always on POSIX)
  bool is_directory;
  bool is_hidden;  // the DOS hidden attribute; no POSIX file carries it
  bool is_system;  // the DOS system attribute; no POSIX file carries it
};

struct DirectoryListing;

// Opens the listing of directory `path` ("" means the current directory). Backslashes count as
// separators, as on DOS. Returns null when the directory cannot be read.
DirectoryListing* open_directory_listing(const char* path);

// Reads the next entry (".", ".." included, in the system's order) into `entry`; false at the end.
// On POSIX the directory flag comes from the entry's type, or from stat when the type is unknown
// (a symbolic link counts as what it points to); on Windows every flag comes from the entry's
// attributes.
bool read_directory_entry(DirectoryListing* listing, DirectoryEntry* entry);

// Closes a listing (null is ignored).
void close_directory_listing(DirectoryListing* listing);

// Whether names found in listings must be given back as the directory stores them: true on POSIX,
// since a POSIX file system may tell case apart, so a lowered name may not open or may name
// another file; false on Windows, whose file systems ignore case as DOS did, so found names are
// lowered as the DOS program lowered them.
inline bool found_names_keep_case() {
  return !BUILT_FOR_WINDOWS;
}

}  // namespace varn
