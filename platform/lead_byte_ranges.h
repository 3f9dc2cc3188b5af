// Stand-in for DOS service 6300h (the system code page's double-byte lead-byte table).
// Tests: tests/dos/command_line_test.cpp (through build_dos_lead_bytes with tables of its own).
#pragma once

namespace varn {

// The lead-byte ranges of the system code page: byte pairs (first, last) ended by the pair (0, 0),
// or null when the system has none. On POSIX null: every byte is a single character.
const unsigned char* system_lead_byte_ranges();

}  // namespace varn
