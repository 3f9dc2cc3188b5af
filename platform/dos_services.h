// POSIX stand-ins for the DOS services the program uses: current drive, volume query, short-name
// translation and the system lead-byte table. Each is replaceable in tests.
// Tests: tests/support/ and tests/dos/.
#pragma once

#include <cstddef>
#include <string>

namespace varn {

// Current drive, 0 for A. Always drive C (2) here.
int current_drive();

// Volume query on a root such as "C:\\": true when the drive offers long names. Always true here.
bool volume_has_long_names(const char* root);

// Short (8.3) form of `path`; false when there is none. Here the identity: the path itself when
// it exists, and false for a path that does not exist (as the service fails for a file not yet
// created).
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
