// Tests of emit_text, the `=` number output and the append queue (exec/output.h,
// exec/append_queue.h). Those that write standard output run in a child; the queue writes to an
// editor's memory output in-process.
#include "exec/output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/child_process.h"
#include "common/scratch_dir.h"
#include "exec/append_queue.h"
#include "exec/editor.h"
#include "exec/line_buffer.h"
#include "support/checked_memory.h"

namespace varn {
namespace {

const unsigned char* bytes_of(const char* text) {
  return reinterpret_cast<const unsigned char*>(text);
}

TEST(EmitText, WritesBytesAndOptionalNewline) {
  varn_test::ChildResult r = varn_test::run_in_child([] {
    emit_text(bytes_of("abc"), 3, true, stdout);
    emit_text(bytes_of("de"), 2, false, stdout);
    emit_text(bytes_of(""), 0, true, stdout);
    emit_text(bytes_of("x\0y"), 3, false, stdout);
    Editor editor{};
    editor.output = stdout;
    emit_line_number(editor, 0);
    emit_line_number(editor, 18446744073709551615ull);
  });
  EXPECT_EQ(r.status, 0);
  // "de" and "x\0y" are lines without their newline, so the next write supplies it first.
  EXPECT_EQ(r.out, std::string("abc\nde\n\nx\0y\n0\n18446744073709551615\n", 35));
}

// emit_line writes a line and its newline whether or not the storage has room after the text, and
// leaves the text and its length as they were.
TEST(EmitLine, WritesTheLineWithItsNewlineWithOrWithoutRoom) {
  struct LineCase {
    const char* name;
    const char* text;
    std::size_t capacity;  // at least strlen(text), at least 1
    bool has_newline;
    const char* out;  // what standard output holds afterwards
  };
  const LineCase cases[] = {
      {"room after the text", "abc", 8, true, "abc\n"},
      {"storage exactly full", "abcd", 4, true, "abcd\n"},
      {"empty line", "", 1, true, "\n"},
      {"last line without its newline", "xyz", 8, false, "xyz"},
      {"full and without its newline", "xy", 2, false, "xy"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    varn_test::ChildResult r = varn_test::run_in_child([&] {
      LineBuffer line;
      line_setup(line, c.capacity);
      std::size_t n = std::strlen(c.text);
      line_add_bytes(line, c.text, n);
      line.has_newline = c.has_newline;
      emit_line(line, stdout);
      std::fflush(stdout);
      // The text is unchanged and still ends where it did.
      bool same = line.used == n && std::memcmp(line.bytes, c.text, n) == 0;
      std::fputs(same ? "|same" : "|changed", stdout);
    });
    EXPECT_EQ(r.status, 0);
    // A line without its newline owes one, which is not written before the marker (a plain
    // fputs, not emit_text).
    EXPECT_EQ(r.out, std::string(c.out) + "|same");
  }
}

// A `w` file holds every line as soon as it has been written, before the stream is closed.
TEST(EmitText, FlushesFilesAfterEveryWrite) {
  varn_test::ScratchDir dir;
  std::string path = dir.path("w.out");
  varn_test::ChildResult r = varn_test::run_in_child([&] {
    std::FILE* stream = std::fopen(path.c_str(), "w");
    emit_text(bytes_of("one"), 3, true, stream);
    std::string seen = varn_test::read_file(path);
    emit_text(bytes_of("two"), 3, false, stream);
    seen += "|" + varn_test::read_file(path);
    std::fputs(seen.c_str(), stdout);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "one\n|one\ntwo");
}

TEST(AppendQueue, WritesTextsAndFilesInQueueOrderOnce) {
  varn_test::ScratchDir dir;
  std::string with_newline = dir.write("r1", "file one\n");
  std::string without_newline = dir.write("r2", "no newline");
  std::string empty = dir.write("r3", "");
  std::string missing = dir.path("missing");
  std::string big(20000, 'b');  // spans several 8192-byte blocks
  big[8191] = 'X';
  big[8192] = 'Y';
  std::string big_file = dir.write("r4", big);
  // In-process: the editor writes to memory.
  Editor editor{};
  LineBuffer out{};
  line_setup(out, 16);
  editor.memory_output = &out;
  AppendQueue& q = editor.queue;
  forget_unreadable_read_files();
  queue_output(q, bytes_of("text a\n"), 7);
  queue_output(q, with_newline.c_str());
  queue_output(q, missing.c_str());
  queue_output(q, without_newline.c_str());
  queue_output(q, empty.c_str());
  queue_output(q, bytes_of("text b\n"), 7);
  queue_output(q, big_file.c_str());
  flush_pending_output(editor);
  EXPECT_EQ(q.count, 0u);
  flush_pending_output(editor);  // the queue is empty: writes nothing
  queue_output(q, bytes_of("dropped\n"), 8);
  drop_pending_output(q);
  flush_pending_output(editor);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.bytes), out.used),
            "text a\nfile one\nno newlinetext b\n" + big);
  EXPECT_EQ(unreadable_read_files(), 0u);  // a file that does not exist is skipped silently
  free_checked(out.bytes);
  editor_release(editor);
}

}  // namespace
}  // namespace varn
