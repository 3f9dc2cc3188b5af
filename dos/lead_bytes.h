// The system code page's double-byte lead bytes, as the command-line splitting and the wildcard
// matcher see them (not the editor's character set). Tests: tests/dos/.
#pragma once

#include "dos/dos_context.h"

namespace varn {

// The flags live in the context's lead_bytes, one per byte value; valid after
// ensure_dos_lead_bytes.

// Builds the flags from system_lead_byte_ranges on the first call; later calls do nothing.
void ensure_dos_lead_bytes(DosContext& ctx);

// Rebuilds the flags from `ranges`: byte pairs (first, last) ended by (0, 0); every byte
// from first to last is a lead byte and a pair with first above last is ignored. Null: no lead
// bytes. Used by the first build and by tests.
void build_dos_lead_bytes(DosContext& ctx, const unsigned char* ranges);

// Whether `p` starts a double-byte character: a lead byte followed by a byte other than the
// terminator.
inline bool starts_double_byte(const DosContext& ctx, const unsigned char* p) {
  return ctx.lead_bytes[p[0]] && p[1] != 0;
}

}  // namespace varn
