// The append queue: texts of `a` and file names of `r`, queued during a cycle and written to
// standard output, in queue order, when the next line is about to be read. Tests:
// tests/exec/output_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exec/line_buffer.h"

namespace varn {

// One queued item: either a text (from `a`, ending with its own newline) or a file name (from
// `r`). Both are shared, owned by the compiled program, which lives for the whole run.
struct PendingOutput {
  const char* file_name;      // `r`: the file whose contents are copied; null for a text
  const unsigned char* text;  // `a`: the text; null for a file or a copied line
  std::size_t length;         // bytes of `text` or of the copied line
  std::size_t copy_offset;    // `R`: where the copied line starts in the queue's own store
};

struct ScriptFile;
struct Editor;

// The queue of one editor: entries 0 to count - 1 in queue order, in one array reused from cycle
// to cycle; the lines R copied in this cycle, one after another; the block of an r copy; the r
// and R names that existed but could not be read, each reported once (they feed the exit status;
// the array grows only on such a failure, which is rare). All of it is made at its first use and
// kept until queue_release.
struct AppendQueue {
  PendingOutput* entries;
  std::size_t count;
  std::size_t capacity;
  LineBuffer copied_lines;
  unsigned char* copy_block;
  const char** unreadable_names;
  std::size_t unreadable_count;
  std::size_t unreadable_capacity;
};

// Queues the `length` bytes of `text` (not copied; must outlive the next flush).
void queue_output(AppendQueue& queue, const unsigned char* text, std::size_t length);
// Queues the contents of the file `file_name` (not copied; opened only when flushed).
void queue_output(AppendQueue& queue, const char* file_name);

// Reads the next line of the R file of `file` (opened at its first use) and queues a copy of it
// with its newline. Nothing is queued once the file is exhausted or when it cannot be opened (one
// that exists but cannot be read is reported and counted as for r); a read error ends the run.
void queue_file_line(AppendQueue& queue, ScriptFile& file);

// Writes every queued item of `editor` to its output in order and empties the queue. A text is
// written as it is; a file is copied in blocks of 8192 bytes exactly as it is (no newline is
// added). A file that does not exist is skipped without a message; one that exists but cannot be
// read (no permission, a directory, no free descriptor) is skipped with "can't read NAME: REASON"
// on standard error, once per name, and counted (unreadable_read_files). Write and read errors end
// the run.
void flush_pending_output(Editor& editor);

// Empties the queue without writing anything.
void drop_pending_output(AppendQueue& queue);

// Releases the storage of `queue`, which is left empty, with no names reported.
void queue_release(AppendQueue& queue);

// The number of distinct r and R names `queue` reported as unreadable; the run ends with status
// 2 when it is not 0, as for an input that cannot be read.
std::uint32_t unreadable_read_files(const AppendQueue& queue);

}  // namespace varn
