// The command-line option word. Tests: tests/dos/command_line_test.cpp.
#include "dos/cmdline_options.h"

#include "dos/dos_context.h"

namespace varn {

std::uint32_t cmdline_options_modify(DosContext& ctx, std::uint32_t mask, std::uint32_t value) {
  std::uint32_t old = ctx.options;
  // Word 0x00707215 with mask 0xFF and value 0x10 becomes 0x00707210.
  ctx.options = (old & ~mask) | value;
  return old;
}

std::uint32_t cmdline_options_set(DosContext& ctx, std::uint32_t word) {
  std::uint32_t old = ctx.options;
  // Passing the returned word back in later restores the earlier options.
  ctx.options = word;
  return old;
}

}  // namespace varn
