// The raw command line: GetCommandLineA and GetModuleFileNameA on Windows, nothing on POSIX.
// Tests: tests/platform/command_line_tail_test.cpp, tests/e2e/cases_windows.py.
#include "platform/raw_command_line.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace varn {

const char* command_line_tail(const char* line) {
  const char* p = line;
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  }
  while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  return p;
}

#ifdef _WIN32
const char* raw_command_tail() {
  return command_line_tail(GetCommandLineA());
}

std::size_t program_module_path(char* buffer, std::size_t size) {
  DWORD limit = size > 0x7fffffff ? 0x7fffffff : static_cast<DWORD>(size);
  // A path cut by a buffer too small comes back with the buffer's whole length.
  return GetModuleFileNameA(nullptr, buffer, limit);
}
#else
const char* raw_command_tail() {
  return nullptr;
}

std::size_t program_module_path(char*, std::size_t) {
  return 0;
}
#endif

}  // namespace varn
