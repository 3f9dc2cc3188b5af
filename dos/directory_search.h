// The two directory searches of the wildcard expansion (the classic DOS one and the long-name
// one), each with its own pass-over rules, and the choice between them. Only one search is active
// at a time. Tests: tests/dos/wildcard_expansion_test.cpp.
#pragma once

#include <cstdint>

namespace varn {

struct DosContext;

// DOS attribute bits of a search, and the expansion's own directories-only flag.
constexpr std::uint32_t ATTR_HIDDEN = 0x02;
constexpr std::uint32_t ATTR_SYSTEM = 0x04;
constexpr std::uint32_t ATTR_DIRECTORY = 0x10;
constexpr std::uint32_t ATTR_DIRECTORIES_ONLY = 0x100;
// The attributes of a directory part: directories only; read-only, hidden, system, directory.
constexpr std::uint32_t ATTR_DIRECTORY_PART = 0x117;

// A directory search: called first with the search text (a directory followed by "*.*") and then
// with null; returns the next accepted name (valid until the next call) or null at the end, when
// the search has already been closed.
using DirectorySearch = const char* (*)(DosContext& ctx, const char* text,
                                        std::uint32_t attributes);

// Both searches pass over entries whose hidden, system or directory attribute is not among the
// search attributes (as the DOS searches do; only Windows files carry the first two).

// Classic search: returns short (8.3) names; passes over non-directories and names beginning
// with '.' when the attributes hold ATTR_DIRECTORIES_ONLY, and names beginning with '.' when
// OPT_DOT_NAMES_HIDDEN is set and the attributes lack ATTR_HIDDEN.
const char* search_dos_names(DosContext& ctx, const char* text, std::uint32_t attributes);

// Long-name search: returns long names; passes over "." and "..", non-directories under
// ATTR_DIRECTORIES_ONLY, and names beginning with '.' when OPT_DOT_NAMES_HIDDEN is set and the
// attributes lack ATTR_HIDDEN.
const char* search_long_names(DosContext& ctx, const char* text, std::uint32_t attributes);

// The search for `directory`: search_long_names when the long-name switch (LFN/XARGS) is on,
// OPT_LONG_NAME_SEARCH is set and the volume query on the directory's root succeeds (asked again
// for every directory); otherwise search_dos_names.
DirectorySearch choose_directory_search(DosContext& ctx, const char* directory);

}  // namespace varn
