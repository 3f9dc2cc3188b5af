// The system code page's double-byte lead bytes, as the command-line splitting and the wildcard
// matcher see them (not the editor's character set). Tests: tests/dos/.
#pragma once

namespace varn {

// One flag per byte value; valid after ensure_dos_lead_bytes.
extern bool dos_lead_bytes[256];

// Builds dos_lead_bytes from system_lead_byte_ranges on the first call; later calls do nothing.
void ensure_dos_lead_bytes();

// Rebuilds dos_lead_bytes from `ranges`: byte pairs (first, last) ended by (0, 0); every byte
// from first to last is a lead byte and a pair with first above last is ignored. Null: no lead
// bytes. Used by the first build and by tests.
void build_dos_lead_bytes(const unsigned char* ranges);

// Whether `p` starts a double-byte character: a lead byte followed by a byte other than the
// terminator.
inline bool starts_double_byte(const unsigned char* p) {
  return dos_lead_bytes[p[0]] && p[1] != 0;
}

}  // namespace varn
