// Stand-in for DOS service 6300h (the system code page's double-byte lead-byte table).
// Tests: tests/dos/command_line_test.cpp (through an injected table).
#pragma once

namespace varn {

// The lead-byte ranges of the system code page: byte pairs (first, last) ended by the pair (0, 0),
// or null when the system has none. Here null (every byte is a single character) unless a test
// injected a table.
const unsigned char* system_lead_byte_ranges();

// Test hook: makes system_lead_byte_ranges return `ranges` (null: none) from now on. The table must
// outlive its use.
void inject_lead_byte_ranges(const unsigned char* ranges);

}  // namespace varn
