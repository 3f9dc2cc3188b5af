// The command-line option word. Tests: tests/dos/command_line_test.cpp.
#include "dos/cmdline_options.h"

namespace varn {

std::uint32_t cmdline_options = CMDLINE_OPTIONS_DEFAULT;

std::uint32_t cmdline_options_modify(std::uint32_t mask, std::uint32_t value) {
  std::uint32_t old = cmdline_options;
  cmdline_options = (old & ~mask) | value;
  return old;
}

std::uint32_t cmdline_options_set(std::uint32_t word) {
  std::uint32_t old = cmdline_options;
  cmdline_options = word;
  return old;
}

}  // namespace varn
