// The option word that steers the command-line rebuilding and the wildcard expansion, and its
// switches. Tests: tests/dos/command_line_test.cpp.
#pragma once

#include <cstdint>

namespace varn {

struct DosContext;

// DOS attribute mask for directory searches (read-only 0x01, hidden 0x02, system 0x04, dir 0x10).
constexpr std::uint32_t OPT_SEARCH_ATTRIBUTES = 0x000000FF;
constexpr std::uint32_t OPT_DOT_RULES = 0x00000100;         // '.' matched only by '.'
constexpr std::uint32_t OPT_DOT_NAMES_HIDDEN = 0x00000200;  // names beginning with '.' passed over
constexpr std::uint32_t OPT_SORT_MATCHES = 0x00001000;      // names of one pattern sorted
constexpr std::uint32_t OPT_LOWER_MATCHES = 0x00002000;     // found names in lower case
constexpr std::uint32_t OPT_RESPONSE_FILES = 0x00004000;    // "@name" inserts a response file
constexpr std::uint32_t OPT_CMDLINE_VAR = 0x00010000;       // command line from CMDLINE
constexpr std::uint32_t OPT_LONG_NAME_SEARCH = 0x00020000;  // long-name searches allowed
constexpr std::uint32_t OPT_LOWER_PROGRAM = 0x00100000;     // program path in lower case
constexpr std::uint32_t OPT_SLASH_PROGRAM = 0x00200000;     // backslashes of the path become '/'
constexpr std::uint32_t OPT_STRIP_EXTENSION = 0x00400000;   // program path loses its extension

// Start value: attributes 0x15 (read-only, system, directories), dot names hidden, sorting,
// lower case, response files and the three program-path rules.
constexpr std::uint32_t CMDLINE_OPTIONS_DEFAULT = 0x00707215;

// The option word in force is the context's `options` (dos/dos_context.h).

// Sets the bits of `mask` to those of `value`: new = (old & ~mask) | value. Returns the old word.
std::uint32_t cmdline_options_modify(DosContext& ctx, std::uint32_t mask, std::uint32_t value);

// Replaces the whole word; returns the old one.
std::uint32_t cmdline_options_set(DosContext& ctx, std::uint32_t word);

}  // namespace varn
