// Tests of support/checked_io.cpp: stream names and the registry, and every failure message of
// the checked operations, each produced in a child process. Long names: long_names_test.cpp.
#include "support/checked_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "common/child_process.h"
#include "common/scratch_dir.h"
#include "support/fault_injection.h"

namespace varn {
namespace {

using varn_test::ChildResult;
using varn_test::read_file;
using varn_test::run_in_child;
using varn_test::ScratchDir;

TEST(StreamName, NamesStandardRegisteredAndUnknownStreams) {
  EXPECT_STREQ(stream_name(stdin), "{standard input}");
  EXPECT_STREQ(stream_name(stdout), "{standard output}");
  EXPECT_STREQ(stream_name(stderr), "{standard error}");
  ScratchDir dir;
  std::string path = dir.write("in.txt", "text\n");
  std::FILE* unchecked = open_unchecked(path.c_str(), "r");
  ASSERT_NE(unchecked, nullptr);
  EXPECT_STREQ(stream_name(unchecked), "{Unknown file pointer}");
  std::FILE* checked = open_checked(path.c_str(), "r");
  EXPECT_EQ(stream_name(checked), path);
  // Two streams of one file: each has its own answer.
  std::FILE* second = open_checked(dir.path("out.txt").c_str(), "w");
  EXPECT_EQ(stream_name(second), dir.path("out.txt"));
  EXPECT_EQ(stream_name(checked), path);
  close_checked(second);
  close_checked(checked);
  std::fclose(unchecked);
  EXPECT_EQ(open_unchecked(dir.path("missing.txt").c_str(), "r"), nullptr);
  // A null stream is ignored.
  close_checked(nullptr);
}

// Hundreds of streams open at once (the registry grows many times): each keeps its own name,
// and closing some leaves the names of the others intact.
TEST(StreamName, KeepsEveryNameWhileManyStreamsAreOpen) {
  ScratchDir dir;
  const int count = 300;
  std::FILE* streams[count];
  std::string names[count];
  for (int i = 0; i < count; ++i) {
    names[i] = dir.path("w" + std::to_string(i));
    streams[i] = open_checked(names[i].c_str(), "w");
  }
  for (int i = 0; i < count; ++i) EXPECT_EQ(stream_name(streams[i]), names[i]) << i;
  for (int i = 0; i < count; i += 2) close_checked(streams[i]);
  for (int i = 1; i < count; i += 2) {
    EXPECT_EQ(stream_name(streams[i]), names[i]) << i;
    close_checked(streams[i]);
  }
}

TEST(CheckedIo, ReadReturnsShortCountsAndEndOfFileWithoutComplaint) {
  ScratchDir dir;
  std::FILE* f = open_checked(dir.write("ten.bin", "0123456789").c_str(), "r");
  char data[16] = {};
  // 4 items of 4 bytes asked, 10 bytes there: 2 whole items.
  EXPECT_EQ(read_checked(data, 4, 4, f), 2u);
  EXPECT_EQ(std::string(data, 8), "01234567");
  EXPECT_EQ(read_checked(data, 1, 4, f), 0u);  // the last 2 bytes went into the partial item
  EXPECT_EQ(read_checked(data, 1, 4, f), 0u);
  // Size 0 reads nothing and gives back the count.
  EXPECT_EQ(read_checked(data, 0, 7, f), 7u);
  close_checked(f);
}

TEST(CheckedIo, WritesAndFlushesReachTheFile) {
  ScratchDir dir;
  std::string path = dir.path("out.txt");
  std::FILE* f = open_checked(path.c_str(), "w");
  write_checked("abcdef", 3, 2, f);
  write_checked("zzz", 0, 3, f);  // size 0 writes nothing
  flush_checked(f);
  EXPECT_EQ(read_file(path), "abcdef");
  write_checked("!", 1, 1, f);
  close_checked(f);
  EXPECT_EQ(read_file(path), "abcdef!");
}

struct FailureCase {
  const char* name;
  std::function<void()> body;
  std::string err;
};

// Opens /dev/full unbuffered, so every write reaches the device and fails at once.
std::FILE* full_device() {
  std::FILE* f = open_checked("/dev/full", "w");
  std::setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

TEST(CheckedIo, FailuresEndTheRunWithTheirMessages) {
  const std::string no_space = std::strerror(ENOSPC);
  const std::string bad_fd = std::strerror(EBADF);
  const FailureCase cases[] = {
      {"open names the file as given", [] { open_checked("/nonexistent-dir/x.txt", "r"); },
       "varn: Couldn't open file /nonexistent-dir/x.txt\n"},
      {"write of one item", [] { write_checked("a", 1, 1, full_device()); },
       "varn: couldn't write 1 item to /dev/full: " + no_space + "\n"},
      {"write of three items", [] { write_checked("abcdef", 2, 3, full_device()); },
       "varn: couldn't write 3 items to /dev/full: " + no_space + "\n"},
      // A buffered byte reaches the device only when flushed.
      {"flush",
       [] {
         std::FILE* f = open_checked("/dev/full", "w");
         write_checked("a", 1, 1, f);
         flush_checked(f);
       },
       "varn: Couldn't flush /dev/full\n"},
      {"close names the file it forgets",
       [] {
         std::FILE* f = open_checked("/dev/full", "w");
         write_checked("a", 1, 1, f);
         close_checked(f);
       },
       "varn: Couldn't close /dev/full\n"},
      // Reading a stream opened only for writing fails and sets the error indicator.
      {"read error",
       [] {
         char c;
         read_checked(&c, 1, 1, open_checked("/dev/null", "w"));
       },
       "varn: read error on /dev/null: " + bad_fd + "\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    varn_test::expect_fatal_end(c.body, c.err);
  }
}

// Size 0 and count 0 ask for nothing, so even a full device does not fail.
TEST(CheckedIo, NothingToWriteNeverFails) {
  ChildResult r = run_in_child([] {
    std::FILE* f = full_device();
    write_checked("abc", 0, 3, f);
    write_checked("abc", 1, 0, f);
  });
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

#ifdef VARN_TEST_HOOKS
TEST(CheckedIo, WriteFaultHookFailsTheNthWrite) {
  ChildResult r = run_in_child([] {
    fault_arm(FAULT_WRITE, 2);
    write_checked("first\n", 1, 6, stdout);
    write_checked("abcd", 1, 4, stdout);
    write_checked("never\n", 1, 6, stdout);
  });
  EXPECT_EQ(r.out, "first\n");
  EXPECT_EQ(r.err, "varn: couldn't write 4 items to {standard output}: " +
                       std::string(std::strerror(EIO)) + "\n");
  EXPECT_EQ(r.status, 4);
}
#endif

}  // namespace
}  // namespace varn
