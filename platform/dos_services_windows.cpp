// The DOS services on Windows: the current drive, GetVolumeInformationA and GetShortPathNameA.
// Tests: tests/platform/dos_services_test.cpp (run under wine).
#ifdef _WIN32
#include <windows.h>

#include <string>

#include "platform/dos_services_native.h"

namespace varn {

int native_current_drive() {
  char directory[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(sizeof directory, directory);
  if (n == 0 || n >= sizeof directory || directory[1] != ':') return 2;  // a network path: C:
  char letter = directory[0];
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return 2;
}

bool native_volume_has_long_names(const char* root) {
  // The question is only whether the volume answers; a Windows volume always takes long names.
  char file_system[32];
  return GetVolumeInformationA(root, nullptr, 0, nullptr, nullptr, nullptr, file_system,
                               sizeof file_system) != 0;
}

bool native_short_path_name(const char* path, std::string& out) {
  DWORD need = GetShortPathNameA(path, nullptr, 0);
  if (need == 0) return false;  // the path does not exist (yet)
  std::string alias(need, '\0');
  DWORD got = GetShortPathNameA(path, alias.data(), need);
  if (got == 0 || got >= need) return false;
  alias.resize(got);
  out = alias;
  return true;
}

}  // namespace varn
#endif
