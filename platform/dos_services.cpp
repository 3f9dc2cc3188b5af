// The DOS services with their call counters and test overrides, and the POSIX stand-ins: drive C,
// long names everywhere, identity short names (the Windows answers: dos_services_windows.cpp).
// Tests: tests/platform/dos_services_test.cpp, and through open_unchecked in tests/support/.
#include "platform/dos_services.h"

#include "platform/dos_services_native.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace varn {

DosServiceCounts dos_service_counts = {0, 0};

#ifdef VARN_TEST_HOOKS
DosServiceOverrides dos_service_overrides = {nullptr, nullptr, nullptr};
#endif

int current_drive() {
#ifdef VARN_TEST_HOOKS
  if (dos_service_overrides.current_drive != nullptr) return dos_service_overrides.current_drive();
#endif
  return native_current_drive();
}

bool volume_has_long_names(const char* root) {
  ++dos_service_counts.volume_queries;
#ifdef VARN_TEST_HOOKS
  if (dos_service_overrides.volume_has_long_names != nullptr) {
    return dos_service_overrides.volume_has_long_names(root);
  }
#endif
  return native_volume_has_long_names(root);
}

bool short_path_name(const char* path, std::string& out) {
  ++dos_service_counts.short_name_queries;
#ifdef VARN_TEST_HOOKS
  if (dos_service_overrides.short_path_name != nullptr) {
    return dos_service_overrides.short_path_name(path, out);
  }
#endif
  return native_short_path_name(path, out);
}

#ifndef _WIN32
int native_current_drive() {
  return 2;  // C:, where a DOS system normally runs from
}

bool native_volume_has_long_names(const char*) {
  return true;  // every file system here takes long names
}

bool native_short_path_name(const char* path, std::string& out) {
  // There are no 8.3 aliases here; like the DOS service, fail for a path that does not exist.
  if (access(path, F_OK) != 0) return false;
  out = path;
  return true;
}
#endif

}  // namespace varn
