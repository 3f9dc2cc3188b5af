// The command-line option word. Tests: tests/dos/command_line_test.cpp.
#include "dos/cmdline_options.h"

#include "dos/dos_context.h"

namespace varn {

std::uint32_t cmdline_options_modify(std::uint32_t mask, std::uint32_t value) {
  std::uint32_t old = dos_context.options;
  dos_context.options = (old & ~mask) | value;
  return old;
}

std::uint32_t cmdline_options_set(std::uint32_t word) {
  std::uint32_t old = dos_context.options;
  dos_context.options = word;
  return old;
}

}  // namespace varn
