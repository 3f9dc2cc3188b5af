// emit_text and the line-number output of `=`, over the checked writes of support/checked_io.h.
// Tests: tests/exec/output_test.cpp.
#include "exec/output.h"

#include <cinttypes>

#include "support/checked_io.h"

namespace varn {

void emit_text(const unsigned char* bytes, std::size_t count, bool add_newline, std::FILE* stream) {
  if (count > 0) write_checked(bytes, 1, count, stream);
  if (add_newline) write_checked("\n", 1, 1, stream);
  if (stream != stdout) flush_checked(stream);
}

void emit_line_number(std::uint64_t number) {
  // 20 digits hold any 64-bit value; one more for the newline and one for the terminator.
  char text[24];
  int n = std::snprintf(text, sizeof text, "%" PRIu64 "\n", number);
  write_checked(text, 1, static_cast<std::size_t>(n), stdout);
}

}  // namespace varn
