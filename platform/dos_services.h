// The DOS services the program uses: current drive, volume query and short-name translation, from
// Windows itself or from POSIX stand-ins. Each is replaceable in tests.
// Tests: tests/support/ and tests/dos/.
#pragma once

#include <cstddef>
#include <string>

namespace varn {

// Current drive, 0 for A: that of the working directory on Windows, always C (2) on POSIX.
int current_drive();

// Volume query on a root such as "C:\\": true when the drive offers long names, that is when
// GetVolumeInformationA answers on Windows; always true on POSIX.
bool volume_has_long_names(const char* root);

// Short (8.3) form of `path`; false when there is none, as for a path that does not exist (a
// file not yet created). GetShortPathNameA on Windows; on POSIX the identity for a path that
// exists.
bool short_path_name(const char* path, std::string& out);

// Counters of the calls above, so tests can see whether the long-name services were consulted.
struct DosServiceCounts {
  unsigned long volume_queries;
  unsigned long short_name_queries;
};
extern DosServiceCounts dos_service_counts;

#ifdef VARN_TEST_HOOKS
// Test-only replacements of the stand-ins above; a null member keeps the stand-in. The counters
// count every call either way.
struct DosServiceOverrides {
  int (*current_drive)();
  bool (*volume_has_long_names)(const char* root);
  bool (*short_path_name)(const char* path, std::string& out);
};
extern DosServiceOverrides dos_service_overrides;
#endif

}  // namespace varn
