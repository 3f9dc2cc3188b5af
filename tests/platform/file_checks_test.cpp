// Tests of the file and stream checks of platform/: file identities (platform/file_identity.cpp)
// and what a stream or a name is (platform/stream_checks.cpp), on both builds (the Windows build
// runs them under wine).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/scratch_dir.h"
#include "platform/file_identity.h"
#include "platform/stream_checks.h"
#include "platform/system_kind.h"

namespace varn {
namespace {

using varn_test::ScratchDir;

TEST(FileIdentity, SameFileByTwoNamesOtherFilesDiffer) {
  ScratchDir dir;
  std::string a = dir.write("a.txt", "same");
  std::string b = dir.write("b.txt", "same");  // same content, another file
  dir.write("sub/");
  std::string a_again = (std::filesystem::path(dir.root()) / "sub" / ".." / "a.txt").string();
  FileIdentity ia{}, ib{}, ia2{};
  ASSERT_TRUE(regular_file_identity(a.c_str(), ia));
  ASSERT_TRUE(regular_file_identity(b.c_str(), ib));
  ASSERT_TRUE(regular_file_identity(a_again.c_str(), ia2));
  EXPECT_TRUE(ia.volume == ia2.volume && ia.file == ia2.file);
  EXPECT_FALSE(ia.volume == ib.volume && ia.file == ib.file);
  // No identity for what is not a regular file, or does not exist.
  FileIdentity none{};
  EXPECT_FALSE(regular_file_identity(dir.root().c_str(), none));
  EXPECT_FALSE(regular_file_identity(dir.path("missing").c_str(), none));
}

TEST(StreamChecks, FilesAndDirectories) {
  ScratchDir dir;
  std::string name = dir.write("in.txt", "x\n");
  std::FILE* file = std::fopen(name.c_str(), "r");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(stream_is_file_or_pipe(file));
  EXPECT_FALSE(stream_is_character_device(file));
  EXPECT_FALSE(stream_is_interactive(file));
  EXPECT_FALSE(stream_is_directory(file));
  std::fclose(file);
  // POSIX opens a directory, which the open stream tells; Windows refuses, which the name tells.
  std::string directory = dir.root();
  std::FILE* opened = std::fopen(directory.c_str(), "r");
  if (BUILT_FOR_WINDOWS) {
    EXPECT_EQ(opened, nullptr);
    EXPECT_TRUE(open_failed_on_directory(directory.c_str()));
  } else {
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(stream_is_directory(opened));
    EXPECT_FALSE(open_failed_on_directory(directory.c_str()));
  }
  if (opened != nullptr) std::fclose(opened);
  EXPECT_FALSE(open_failed_on_directory(name.c_str()));
}

}  // namespace
}  // namespace varn
