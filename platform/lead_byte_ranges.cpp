// Stand-in for DOS service 6300h: a POSIX system has no double-byte code page of its own.
// Tests: tests/dos/command_line_test.cpp (which builds the flags from tables of its own).
#include "platform/lead_byte_ranges.h"

namespace varn {

const unsigned char* system_lead_byte_ranges() {
  return nullptr;
}

}  // namespace varn
