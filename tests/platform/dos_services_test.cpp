// Tests of platform/dos_services.cpp: the POSIX answers of the DOS stand-ins, the call counters,
// and the test overrides.
#include "platform/dos_services.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace varn {
namespace {

TEST(DosServices, StandInsAnswerForAPosixSystem) {
  EXPECT_EQ(current_drive(), 2);  // C:
  DosServiceCounts before = dos_service_counts;
  EXPECT_TRUE(volume_has_long_names("C:\\"));
  EXPECT_TRUE(volume_has_long_names("\\\\server\\share"));
  EXPECT_EQ(dos_service_counts.volume_queries - before.volume_queries, 2u);

  // The short name of an existing path is the path itself; a missing path has none.
  char dir_pattern[] = "/tmp/varn-platform-XXXXXX";
  ASSERT_NE(mkdtemp(dir_pattern), nullptr);
  std::string dir = dir_pattern;
  std::string out = "untouched";
  EXPECT_TRUE(short_path_name(dir.c_str(), out));
  EXPECT_EQ(out, dir);
  out = "untouched";
  EXPECT_FALSE(short_path_name((dir + "/missing.txt").c_str(), out));
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(dos_service_counts.short_name_queries - before.short_name_queries, 2u);
  rmdir(dir.c_str());
}

#ifdef VARN_TEST_HOOKS
int drive_b() {
  return 1;
}
bool no_volume(const char*) {
  return false;
}
bool upper_alias(const char*, std::string& out) {
  out = "ALIAS~1";
  return true;
}

TEST(DosServices, OverridesReplaceTheStandInsAndAreStillCounted) {
  dos_service_overrides = {drive_b, no_volume, upper_alias};
  DosServiceCounts before = dos_service_counts;
  std::string out;
  EXPECT_EQ(current_drive(), 1);
  EXPECT_FALSE(volume_has_long_names("C:\\"));
  EXPECT_TRUE(short_path_name("/no/such/long-name", out));
  EXPECT_EQ(out, "ALIAS~1");
  EXPECT_EQ(dos_service_counts.volume_queries - before.volume_queries, 1u);
  EXPECT_EQ(dos_service_counts.short_name_queries - before.short_name_queries, 1u);
  dos_service_overrides = {nullptr, nullptr, nullptr};
  EXPECT_EQ(current_drive(), 2);
}
#endif

}  // namespace
}  // namespace varn
