// Tests of the long-name handling in support/checked_io.cpp: the XARGS/LFN switch, the drive
// cache, network paths, and the short-name translation of open_unchecked and open_checked.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/scratch_dir.h"
#include "platform/dos_services.h"
#include "support/checked_io.h"

#ifdef VARN_TEST_HOOKS

namespace varn {
namespace {

using varn_test::read_file;
using varn_test::ScratchDir;

// What the replaced services saw and how they answer.
std::vector<std::string> roots_queried;
int drive_now = 2;
std::string short_alias_of;  // the long name that has a short alias
std::string short_alias;     // that alias

int fake_current_drive() {
  return drive_now;
}

// Drive D and any network path under \\slow have no long names; every other volume has them.
bool fake_volume(const char* root) {
  roots_queried.emplace_back(root);
  std::string r = root;
  return r != "D:\\" && r.rfind("\\\\slow", 0) != 0;
}

bool fake_short_name(const char* path, std::string& out) {
  if (path != short_alias_of) return false;
  out = short_alias;
  return true;
}

// Sets XARGS and LFN for one test (nullopt: unset), and puts everything back afterwards.
class LongNames : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_xargs_ = saved("XARGS");
    saved_lfn_ = saved("LFN");
    roots_queried.clear();
    drive_now = 2;
  }
  void TearDown() override {
    restore("XARGS", saved_xargs_);
    restore("LFN", saved_lfn_);
    dos_service_overrides = {nullptr, nullptr, nullptr};
    reset_long_names_for_test();
  }
  static void set_switch(std::optional<std::string> xargs, std::optional<std::string> lfn) {
    restore("XARGS", xargs);
    restore("LFN", lfn);
    reset_long_names_for_test();
  }
  static void use_fakes() {
    dos_service_overrides = {fake_current_drive, fake_volume, fake_short_name};
  }

 private:
  static std::optional<std::string> saved(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> saved_xargs_, saved_lfn_;
};

struct SwitchCase {
  const char* name;
  std::optional<std::string> xargs;
  std::optional<std::string> lfn;
  bool on;
};

TEST_F(LongNames, SwitchFollowsXargsThenLfn) {
  const SwitchCase cases[] = {
      {"neither set", std::nullopt, std::nullopt, false},
      // LFN: only a leading n or N means off.
      {"LFN=No", std::nullopt, "No", false},
      {"LFN=n", std::nullopt, "n", false},
      {"LFN=never", std::nullopt, "never", false},
      {"LFN=Y", std::nullopt, "Y", true},
      {"LFN=1", std::nullopt, "1", true},
      {"LFN=off", std::nullopt, "off", true},
      {"LFN empty: its first character is not n", std::nullopt, "", true},
      // XARGS: the exact text LFN anywhere in the value wins over LFN.
      {"XARGS with LFN beats LFN=n", "/LFN", "n", true},
      {"XARGS with LFN in the middle", "a,LFN,b", std::nullopt, true},
      {"XARGS with lower-case lfn only", "lfn", std::nullopt, false},
      {"XARGS with lower-case lfn, LFN=y", "lfn", "y", true},
      {"XARGS with the letters apart", "LF N", "n", false},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    set_switch(c.xargs, c.lfn);
    DosServiceCounts before = dos_service_counts;
    EXPECT_EQ(drive_has_long_names("file.txt"), c.on);
    // Off: no long-file-name service is consulted at all.
    EXPECT_EQ(dos_service_counts.volume_queries - before.volume_queries, c.on ? 1u : 0u);
  }
}

TEST_F(LongNames, SwitchIsDecidedOnceForTheRun) {
  set_switch(std::nullopt, "y");
  EXPECT_TRUE(drive_has_long_names("a.txt"));
  setenv("LFN", "n", 1);
  EXPECT_TRUE(drive_has_long_names("a.txt"));
}

TEST_F(LongNames, OffOpensNamesAsGivenWithoutServices) {
  set_switch(std::nullopt, std::nullopt);
  ScratchDir dir;
  std::string path = dir.write("a-long-name.text", "body");
  DosServiceCounts before = dos_service_counts;
  std::FILE* f = open_checked(path.c_str(), "r");
  close_checked(f);
  std::FILE* g = open_unchecked(dir.path("created.txt").c_str(), "w");
  ASSERT_NE(g, nullptr);
  std::fclose(g);
  EXPECT_EQ(dos_service_counts.volume_queries, before.volume_queries);
  EXPECT_EQ(dos_service_counts.short_name_queries, before.short_name_queries);
}

struct DriveCase {
  const char* path;
  int current;  // the current drive at this step, 0 for A
  bool long_names;
  const char* root;  // the volume queried at this step, "" when the answer comes from the cache
};

TEST_F(LongNames, DrivesAreQueriedOnceAndNetworkPathsEveryTime) {
  set_switch(std::nullopt, "y");
  use_fakes();
  // The steps run in order against one cache.
  const DriveCase steps[] = {
      {"c:\\dir\\file", 2, true, "C:\\"},
      {"C:other", 2, true, ""},
      {"relative\\file", 2, true, ""},  // the current drive, C, is known
      {"d:x", 2, false, "D:\\"},
      {"D:\\y", 2, false, ""},
      {"z:file", 2, true, "Z:\\"},
      {"relative", 4, true, "E:\\"},  // now the current drive is E
      {"1:file", 4, true, ""},        // not a drive letter: the current drive
      {":file", 4, true, ""},
      {"\\\\server\\share\\f", 4, true, "\\\\server\\share\\f"},
      {"\\\\server\\share\\f", 4, true, "\\\\server\\share\\f"},
      {"\\\\slow\\share\\f", 4, false, "\\\\slow\\share\\f"},
      {"\\single\\root", 4, true, ""},  // one backslash: the current drive
  };
  for (const DriveCase& s : steps) {
    SCOPED_TRACE(s.path);
    drive_now = s.current;
    roots_queried.clear();
    EXPECT_EQ(drive_has_long_names(s.path), s.long_names);
    std::vector<std::string> expected;
    if (s.root[0] != '\0') expected.emplace_back(s.root);
    EXPECT_EQ(roots_queried, expected);
  }
}

TEST_F(LongNames, OpenUsesTheShortAliasButRegistersTheNameAsGiven) {
  set_switch("LFN", std::nullopt);
  use_fakes();
  ScratchDir dir;
  short_alias_of = dir.path("a-long-name.text");
  short_alias = dir.write("ALONGN~1.TEX", "short file");
  std::FILE* f = open_checked(short_alias_of.c_str(), "r");
  char text[32] = {};
  EXPECT_EQ(read_checked(text, 1, sizeof text, f), 10u);
  EXPECT_STREQ(text, "short file");
  EXPECT_EQ(stream_name(f), short_alias_of);
  close_checked(f);
}

TEST_F(LongNames, DriveWithoutLongNamesSkipsTheShortName) {
  set_switch(std::nullopt, "y");
  use_fakes();
  drive_now = 3;  // D: has no long names
  ScratchDir dir;
  short_alias_of = dir.write("plain.txt", "as given");
  short_alias = dir.write("OTHER.TXT", "alias");
  DosServiceCounts before = dos_service_counts;
  std::FILE* f = open_unchecked(short_alias_of.c_str(), "r");
  char text[16] = {};
  EXPECT_EQ(read_checked(text, 1, sizeof text, f), 8u);
  EXPECT_STREQ(text, "as given");
  std::fclose(f);
  EXPECT_EQ(dos_service_counts.short_name_queries, before.short_name_queries);
}

// With the stand-in services: the short-name query fails for a file that does not exist yet, and
// the name as given is created.
TEST_F(LongNames, NewFileOnALongNameDriveIsCreatedUnderItsName) {
  set_switch(std::nullopt, "1");
  ScratchDir dir;
  std::string path = dir.path("not-there-yet.output");
  DosServiceCounts before = dos_service_counts;
  std::FILE* f = open_checked(path.c_str(), "w");
  write_checked("new\n", 1, 4, f);
  close_checked(f);
  EXPECT_EQ(dos_service_counts.short_name_queries - before.short_name_queries, 1u);
  EXPECT_EQ(read_file(path), "new\n");
}

}  // namespace
}  // namespace varn

#endif  // VARN_TEST_HOOKS
