// The system lead-byte table: GetCPInfo on Windows; a POSIX system has no double-byte code page of
// its own. Tests: tests/dos/command_line_test.cpp, tests/e2e/cases_windows.py.
#include "platform/lead_byte_ranges.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace varn {

#ifdef _WIN32
namespace {
// GetCPInfo gives up to MAX_LEADBYTES bytes of (first, last) pairs ended by a zero pair; two more
// zero bytes keep the list ended even when the system fills every slot.
unsigned char code_page_ranges[MAX_LEADBYTES + 2];
}  // namespace

const unsigned char* system_lead_byte_ranges() {
  CPINFO info;
  if (!GetCPInfo(CP_ACP, &info)) return nullptr;
  for (int i = 0; i < MAX_LEADBYTES; ++i) code_page_ranges[i] = info.LeadByte[i];
  return code_page_ranges;
}
#else
const unsigned char* system_lead_byte_ranges() {
  return nullptr;
}
#endif

}  // namespace varn
