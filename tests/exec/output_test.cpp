// Tests of emit_text, the `=` number output and the append queue (exec/output.h,
// exec/append_queue.h). Every write goes to a file of a temporary directory through an explicit
// OutputStreams record, so the tests run in-process.
#include "exec/output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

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

// A file of its own in a temporary directory, open for writing in binary mode, so that the
// bytes on disk are those written on both builds (Windows text mode would add CRs).
struct OutFile {
  varn_test::ScratchDir dir;
  std::string path = dir.path("out");
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  OutFile() = default;
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;
  ~OutFile() {
    if (stream != nullptr) std::fclose(stream);
  }
  // What the file holds on disk now, without flushing the stream.
  std::string on_disk() const { return varn_test::read_file(path); }
};

TEST(EmitText, WritesBytesAndOptionalNewline) {
  OutFile file;
  Editor editor{};
  editor.output = file.stream;
  OutputStreams& streams = editor.streams;
  emit_text(streams, bytes_of("abc"), 3, true, file.stream);
  emit_text(streams, bytes_of("de"), 2, false, file.stream);
  emit_text(streams, bytes_of(""), 0, true, file.stream);
  emit_text(streams, bytes_of("x\0y"), 3, false, file.stream);
  emit_line_number(editor, 0);
  emit_line_number(editor, 18446744073709551615ull);
  std::fflush(file.stream);  // the numbers are raw writes, which are not flushed
  // "de" and "x\0y" are lines without their newline, so the next write supplies it first.
  EXPECT_EQ(file.on_disk(), std::string("abc\nde\n\nx\0y\n0\n18446744073709551615\n", 35));
  EXPECT_EQ(streams.owing_count, 0u);
}

// The owed newline belongs to one stream of one record: another stream, or a fresh record (the
// next run), writes without it; a stream forgotten before it is closed owes nothing.
TEST(EmitText, OwedNewlineStaysWithItsStreamAndRecord) {
  OutFile first;
  OutFile second;
  OutputStreams streams{};
  emit_text(streams, bytes_of("end"), 3, false, first.stream);
  emit_text(streams, bytes_of("other"), 5, true, second.stream);
  EXPECT_EQ(second.on_disk(), "other\n");
  OutputStreams next_run{};
  emit_text(next_run, bytes_of("more"), 4, true, first.stream);
  EXPECT_EQ(first.on_disk(), "endmore\n");
  emit_text(streams, bytes_of("tail"), 4, false, second.stream);
  forget_missing_newline(streams, second.stream);
  emit_raw(streams, "raw", 3, second.stream);
  std::fflush(second.stream);
  EXPECT_EQ(second.on_disk(), "other\ntailraw");
  // `first` still owes its newline in `streams`: a raw write supplies it first.
  emit_raw(streams, "r", 1, first.stream);
  std::fflush(first.stream);
  EXPECT_EQ(first.on_disk(), "endmore\n\nr");
}

// emit_line writes a line and its newline whether or not the storage has room after the text, and
// leaves the text and its length as they were.
TEST(EmitLine, WritesTheLineWithItsNewlineWithOrWithoutRoom) {
  struct LineCase {
    const char* name;
    const char* text;
    std::size_t capacity;  // at least strlen(text), at least 1
    bool has_newline;
    const char* out;  // what the stream holds afterwards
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
    OutFile file;
    OutputStreams streams{};
    LineBuffer line;
    line_setup(line, c.capacity);
    std::size_t n = std::strlen(c.text);
    line_add_bytes(line, c.text, n);
    line.has_newline = c.has_newline;
    emit_line(streams, line, file.stream);
    EXPECT_EQ(file.on_disk(), c.out);
    // The text is unchanged and still ends where it did.
    EXPECT_EQ(line.used, n);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.bytes), line.used), c.text);
    // A line without its newline owes one.
    EXPECT_EQ(streams.owing_count, c.has_newline ? 0u : 1u);
    free_checked(line.bytes);
  }
}

// A `w` file holds every line as soon as it has been written, before the stream is closed; the
// new copy of a file edited in place is written in blocks instead, like standard output.
TEST(EmitText, FlushesFilesAfterEveryWriteButNotTheEditCopy) {
  OutFile w_file;
  OutFile copy;
  OutputStreams streams{};
  streams.edit_copy = copy.stream;
  emit_text(streams, bytes_of("one"), 3, true, w_file.stream);
  EXPECT_EQ(w_file.on_disk(), "one\n");
  emit_text(streams, bytes_of("two"), 3, false, w_file.stream);
  EXPECT_EQ(w_file.on_disk(), "one\ntwo");
  emit_text(streams, bytes_of("kept"), 4, true, copy.stream);
  EXPECT_EQ(copy.on_disk(), "");
  std::fflush(copy.stream);
  EXPECT_EQ(copy.on_disk(), "kept\n");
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
  EXPECT_EQ(unreadable_read_files(q), 0u);  // a file that does not exist is skipped silently
  free_checked(out.bytes);
  editor_release(editor);
}

}  // namespace
}  // namespace varn
