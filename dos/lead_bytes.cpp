// The lead-byte flags of the system code page. Tests: tests/dos/.
#include "dos/lead_bytes.h"

#include "platform/lead_byte_ranges.h"

namespace varn {

bool dos_lead_bytes[256];

namespace {
bool built = false;
}  // namespace

void build_dos_lead_bytes(const unsigned char* ranges) {
  for (bool& flag : dos_lead_bytes) flag = false;
  built = true;
  if (ranges == nullptr) return;
  for (const unsigned char* pair = ranges; pair[0] != 0 || pair[1] != 0; pair += 2) {
    for (unsigned b = pair[0]; b <= pair[1]; ++b) dos_lead_bytes[b] = true;
  }
}

void ensure_dos_lead_bytes() {
  if (!built) build_dos_lead_bytes(system_lead_byte_ranges());
}

}  // namespace varn
