// The lead-byte flags of the system code page. Tests: tests/dos/.
#include "dos/lead_bytes.h"

#include "dos/dos_context.h"
#include "platform/lead_byte_ranges.h"

namespace varn {

// Clears and refills the context's lead-byte flags from range pairs, on demand from the system's
// ranges unless a table was already built.
void build_dos_lead_bytes(DosContext& ctx, const unsigned char* ranges) {
  for (bool& flag : ctx.lead_bytes) flag = false;
  ctx.lead_bytes_built = true;
  if (ranges == nullptr) return;
  for (const unsigned char* pair = ranges; pair[0] != 0 || pair[1] != 0; pair += 2) {
    // `b` is wider than a byte, so a range ending at 0xFF stops at 256 instead of wrapping
    // forever.
    for (unsigned b = pair[0]; b <= pair[1]; ++b) ctx.lead_bytes[b] = true;
  }
}

void ensure_dos_lead_bytes(DosContext& ctx) {
  if (!ctx.lead_bytes_built) build_dos_lead_bytes(ctx, system_lead_byte_ranges());
}

}  // namespace varn
