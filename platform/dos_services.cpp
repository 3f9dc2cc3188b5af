// POSIX stand-ins for the DOS services: drive C, long names everywhere, identity short names.
// Tests: tests/platform/dos_services_test.cpp, and through open_unchecked in tests/support/.
#include "platform/dos_services.h"

#include <unistd.h>

namespace varn {

DosServiceCounts dos_service_counts = {0, 0};

#ifdef VARN_TEST_HOOKS
DosServiceOverrides dos_service_overrides = {nullptr, nullptr, nullptr};
#endif

int current_drive() {
#ifdef VARN_TEST_HOOKS
  if (dos_service_overrides.current_drive != nullptr) return dos_service_overrides.current_drive();
#endif
  return 2;  // C:, where a DOS system normally runs from
}

bool volume_has_long_names(const char* root) {
  ++dos_service_counts.volume_queries;
#ifdef VARN_TEST_HOOKS
  if (dos_service_overrides.volume_has_long_names != nullptr) {
    return dos_service_overrides.volume_has_long_names(root);
  }
#endif
  (void)root;
  return true;  // every file system here takes long names
}

bool short_path_name(const char* path, std::string& out) {
  ++dos_service_counts.short_name_queries;
#ifdef VARN_TEST_HOOKS
  if (dos_service_overrides.short_path_name != nullptr) {
    return dos_service_overrides.short_path_name(path, out);
  }
#endif
  // There are no 8.3 aliases here; like the DOS service, fail for a path that does not exist.
  if (access(path, F_OK) != 0) return false;
  out = path;
  return true;
}

}  // namespace varn
