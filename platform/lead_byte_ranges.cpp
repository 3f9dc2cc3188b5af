// Stand-in for DOS service 6300h: a POSIX system has no double-byte code page of its own.
// Tests: tests/dos/command_line_test.cpp.
#include "platform/lead_byte_ranges.h"

namespace varn {

namespace {
const unsigned char* injected_ranges = nullptr;
}  // namespace

const unsigned char* system_lead_byte_ranges() {
  return injected_ranges;
}

void inject_lead_byte_ranges(const unsigned char* ranges) {
  injected_ranges = ranges;
}

}  // namespace varn
