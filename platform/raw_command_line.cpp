// The raw command line: GetModuleFileNameA and GetCommandLineA on Windows, nothing on POSIX.
// Tests: tests/platform/raw_command_line_test.cpp, tests/e2e/cases_windows.py.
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
bool raw_command_line(std::string& program_path, std::string& tail) {
  // A path longer than the buffer is cut by the system; the buffer grows until it holds it.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  program_path = path;
  tail = command_line_tail(GetCommandLineA());
  return true;
}
#else
bool raw_command_line(std::string&, std::string&) {
  return false;
}
#endif

}  // namespace varn
