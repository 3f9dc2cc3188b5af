// DOS service 6300h (the system code page's double-byte lead-byte table): GetCPInfo(CP_ACP) on
// Windows, none on POSIX. Tests: tests/dos/command_line_test.cpp (through build_dos_lead_bytes
// with tables of its own), tests/e2e/cases_windows.py.
#pragma once

namespace varn {

// The lead-byte ranges of the system code page: byte pairs (first, last) ended by the pair (0, 0),
// or null when the system has none. On Windows the ANSI code page's table (an empty list for a
// single-byte code page); on POSIX null: every byte is a single character.
const unsigned char* system_lead_byte_ranges();

}  // namespace varn
