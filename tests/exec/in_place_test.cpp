// Tests of the backup names of -i (exec/in_place.h). The editing itself, its refusals and its
// failures run through the real binary: tests/e2e/cases_options.py and
// tests/driver/live_run_test.cpp.
#include "exec/in_place.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

struct BackupCase {
  const char* path;
  const char* suffix;
  const char* backup;
};

const BackupCase backup_cases[] = {
    // A plain suffix follows the whole name, directory included.
    {"f", ".bak", "f.bak"},
    {"sub/f.txt", "~", "sub/f.txt~"},
    // A star is the base name; the result stays in the file's directory.
    {"f", "old_*", "old_f"},
    {"sub/f", "*.orig", "sub/f.orig"},
    {"sub/f", "*-*", "sub/f-f"},
    // A relative directory in the suffix is taken from the file's directory.
    {"sub/f", "bak/*", "sub/bak/f"},
    {"/abs/dir/f", "bak/*.1", "/abs/dir/bak/f.1"},
    // An absolute one stands as it is.
    {"sub/f", "/tmp/*.orig", "/tmp/f.orig"},
    // A slash without a star: the star is understood after the last slash.
    {"f", "bak/", "bak/f"},
    {"sub/f", "bak/.orig", "sub/bak/f.orig"},
    {"sub/f", "/var/bak/", "/var/bak/f"},
    // The suffix "*" names the file itself; the editor refuses it.
    {"sub/f", "*", "sub/f"},
};

TEST(BackupName, StarsAndDirectoriesOfTheSuffix) {
  for (const BackupCase& c : backup_cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.suffix);
    EXPECT_EQ(backup_name(c.path, c.suffix), c.backup);
  }
}

}  // namespace
}  // namespace varn
