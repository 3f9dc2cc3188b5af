// Memory for the command-line rebuilding, ending the run through cmdline_fatal when it runs out.
// Tests: tests/dos/command_line_test.cpp.
#include "dos/cmdline_memory.h"

#include <cstdlib>
#include <cstring>

#include "platform/standard_descriptors.h"
#include "support/fatal_error.h"
#include "support/fault_injection.h"

namespace varn {

void cmdline_fatal(FatalKind kind) {
  // Unbuffered writes: nothing of the program's own streams may be in use yet. A failed write to
  // standard error leaves nothing else to report it on, so its result is ignored.
  const char* message = fatal_text(kind);
  write_standard_error_raw("xargs: ", 7);
  write_standard_error_raw(message, std::strlen(message));
  end_run(EXIT_CMDLINE_FATAL);
}

void* cmdline_alloc(std::size_t size) {
  void* block = fault_due(FAULT_ALLOCATION) ? nullptr : std::calloc(size == 0 ? 1 : size, 1);
  if (block == nullptr) cmdline_fatal(FK_CMDLINE_NO_MEMORY);
  return block;
}

void* cmdline_realloc(void* block, std::size_t size) {
  void* resized = fault_due(FAULT_ALLOCATION) ? nullptr : std::realloc(block, size == 0 ? 1 : size);
  if (resized == nullptr) cmdline_fatal(FK_CMDLINE_NO_MEMORY);
  return resized;
}

void cmdline_free(void* block) {
  std::free(block);
}

char* cmdline_copy(const char* text, std::size_t len) {
  char* copy = static_cast<char*>(cmdline_alloc(len + 1));
  std::memcpy(copy, text, len);
  return copy;
}

}  // namespace varn
