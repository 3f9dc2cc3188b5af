// Stand-in for the DOS directory searches (4Eh/4Fh and 714Eh/714Fh/71A1h): the entries of one
// directory with their directory flag, read with opendir/readdir. Tests: tests/dos/.
#pragma once

namespace varn {

// One entry. `name` points into the listing and lives until the next read or the close.
struct DirectoryEntry {
  const char* name;
  bool is_directory;
  bool is_hidden;  // no POSIX file carries the DOS hidden attribute: always false
};

struct DirectoryListing;

// Opens the listing of directory `path` ("" means the current directory). Backslashes count as
// separators, as on DOS. Returns null when the directory cannot be read.
DirectoryListing* open_directory_listing(const char* path);

// Reads the next entry (".", ".." included, in the system's order) into `entry`; false at the end.
// The directory flag comes from the entry's type, or from stat when the type is unknown; a
// symbolic link counts as what it points to.
bool read_directory_entry(DirectoryListing* listing, DirectoryEntry* entry);

// Closes a listing (null is ignored).
void close_directory_listing(DirectoryListing* listing);

// Whether names found in listings must be given back as the directory stores them: true here,
// since a POSIX file system may tell case apart, so a lowered name may not open or may name
// another file. (DOS file systems ignore case, and the DOS program lowered every found name.)
bool found_names_keep_case();

}  // namespace varn
