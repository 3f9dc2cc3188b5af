// Tests of platform/dos_services.cpp: the answers of the DOS services on POSIX and on Windows (the
// Windows build runs these under wine), the call counters, and the test overrides.
#include "platform/dos_services.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/scratch_dir.h"
#include "platform/system_kind.h"

namespace varn {
namespace {

using varn_test::ScratchDir;

TEST(DosServices, ShortNamesExistOnlyForExistingPaths) {
  ScratchDir dir;
  std::string file = dir.path("a long file name.text");
  std::ofstream(file) << "x";
  DosServiceCounts before = dos_service_counts;
  std::string out = "untouched";
  ASSERT_TRUE(short_path_name(file.c_str(), out));
  if (BUILT_FOR_WINDOWS) {
    // The alias names the same file in 8.3 form: no blank, at most 8 + 3 characters at the end.
    std::string leaf = std::filesystem::path(out).filename().string();
    EXPECT_EQ(leaf.find(' '), std::string::npos) << out;
    EXPECT_LE(leaf.size(), 12u) << out;
    EXPECT_TRUE(std::filesystem::equivalent(out, file)) << out;
  } else {
    EXPECT_EQ(out, file);  // no aliases on POSIX: the identity
  }
  out = "untouched";
  EXPECT_FALSE(short_path_name(dir.path("missing.txt").c_str(), out));
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(dos_service_counts.short_name_queries - before.short_name_queries, 2u);
}

TEST(DosServices, DriveAndVolumeAnswers) {
  DosServiceCounts before = dos_service_counts;
  EXPECT_TRUE(volume_has_long_names("C:\\"));
  if (BUILT_FOR_WINDOWS) {
    // The drive of the working directory; a root that names no volume does not answer.
    std::string cwd = std::filesystem::current_path().string();
    ASSERT_GE(cwd.size(), 2u);
    ASSERT_EQ(cwd[1], ':');
    EXPECT_EQ(current_drive(), std::toupper(static_cast<unsigned char>(cwd[0])) - 'A');
    EXPECT_FALSE(volume_has_long_names("\\\\no-such-server\\share\\"));
  } else {
    EXPECT_EQ(current_drive(), 2);  // C:
    EXPECT_TRUE(volume_has_long_names("\\\\server\\share"));
  }
  EXPECT_EQ(dos_service_counts.volume_queries - before.volume_queries, 2u);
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
  int own_drive = current_drive();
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
  EXPECT_EQ(current_drive(), own_drive);
}
#endif

}  // namespace
}  // namespace varn
