// The append queue: texts of `a` and file names of `r`, queued during a cycle and written to
// standard output, in queue order, when the next line is about to be read. Tests:
// tests/exec/output_test.cpp.
#pragma once

#include <cstddef>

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

// Queues the `length` bytes of `text` (not copied; must outlive the next flush).
void queue_output(const unsigned char* text, std::size_t length);
// Queues the contents of the file `file_name` (not copied; opened only when flushed).
void queue_output(const char* file_name);

// Reads the next line of the R file of `file` (opened at its first use) and queues a copy of it
// with its newline. Nothing is queued once the file is exhausted or when it cannot be opened; a
// read error ends the run.
void queue_file_line(ScriptFile& file);

// Writes every queued item to standard output in order and empties the queue. A text is written as
// it is; a file is copied in blocks of 8192 bytes exactly as it is (no newline is added), and a
// file that cannot be opened is skipped without a message. Write and read errors end the run.
void flush_pending_output();

// Empties the queue without writing anything.
void drop_pending_output();

// Number of items waiting (for tests).
std::size_t pending_output_count();

}  // namespace varn
