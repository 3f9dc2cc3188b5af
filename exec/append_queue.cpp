// The append queue of `a` and `r`, kept in one growable array that is reused from cycle to cycle,
// so queueing allocates nothing once the array has grown. Tests: tests/exec/output_test.cpp.
#include "exec/append_queue.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "exec/line_buffer.h"
#include "exec/open_input.h"
#include "exec/output.h"
#include "script/program_model.h"
#include "support/checked_io.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {
namespace {

// The queue: entries 0 to count - 1 in queue order. The array is owned here and kept for the run.
PendingOutput* entries = nullptr;
std::size_t count = 0;
std::size_t capacity = 0;

// Block size of an `r` copy, and the block itself: allocated at the first copy, kept for the run.
constexpr std::size_t COPY_BLOCK_SIZE = 8192;
unsigned char* copy_block = nullptr;

// The lines queued by R in this cycle, one after another; emptied with the queue, kept for the
// run so that queueing allocates nothing once it has grown.
LineBuffer copied_lines{};

// The r names that existed but could not be read, each reported once; the count feeds the exit
// status. Owned here; grows only on such a failure, which is rare, and is kept for the run.
const char** unreadable_names = nullptr;
std::size_t unreadable_count = 0;
std::size_t unreadable_capacity = 0;

// Reports an r file that exists but cannot be read (errno `error`), unless it was reported before.
// A name that does not exist (no such file, or a path through something that is no directory) is
// passed over without a word, as a missing r file always is.
void report_unreadable(const char* name, int error) {
  if (error == ENOENT || error == ENOTDIR) return;
  for (std::size_t i = 0; i < unreadable_count; ++i) {
    if (std::strcmp(unreadable_names[i], name) == 0) return;
  }
  if (unreadable_count == unreadable_capacity) {
    unreadable_capacity = unreadable_capacity == 0 ? 4 : 2 * unreadable_capacity;
    unreadable_names = static_cast<const char**>(
        realloc_checked(unreadable_names, unreadable_capacity * sizeof(const char*)));
  }
  unreadable_names[unreadable_count++] = name;
  std::fprintf(stderr, "%s: can't read %s: %s\n", program_name, name, std::strerror(error));
}

PendingOutput& new_entry() {
  if (count == capacity) {
    capacity = capacity == 0 ? 8 : 2 * capacity;
    entries =
        static_cast<PendingOutput*>(realloc_checked(entries, capacity * sizeof(PendingOutput)));
  }
  PendingOutput& entry = entries[count++];
  entry = PendingOutput{nullptr, nullptr, 0, 0};
  return entry;
}

void copy_file(const char* name) {
  std::FILE* stream = open_input_file(name);
  if (stream == nullptr) {
    report_unreadable(name, errno);
    return;
  }
  if (copy_block == nullptr)
    copy_block = static_cast<unsigned char*>(alloc_checked(COPY_BLOCK_SIZE));
  for (;;) {
    std::size_t n = read_checked(copy_block, 1, COPY_BLOCK_SIZE, stream);
    if (n == 0) break;
    emit_raw(copy_block, n, edit_output);
  }
  // The file was only read; a failure to close it loses nothing.
  std::fclose(stream);
}

}  // namespace

void queue_output(const unsigned char* text, std::size_t length) {
  PendingOutput& entry = new_entry();
  entry.text = text;
  entry.length = length;
}

void queue_output(const char* file_name) {
  new_entry().file_name = file_name;
}

void queue_file_line(ScriptFile& file) {
  if (file.reader_done) return;
  if (file.stream == nullptr) {
    file.stream = open_input_file(file.name);
    if (file.stream == nullptr) {
      report_unreadable(file.name, errno);
      file.reader_done = true;
      return;
    }
  }
  if (copied_lines.bytes == nullptr) line_setup(copied_lines, COPY_BLOCK_SIZE);
  std::size_t offset = copied_lines.used;
  // A line ends as the input lines do: at a newline, or at a NUL under -z.
  int end = line_end_byte();
  int c;
  while ((c = std::getc(file.stream)) != EOF) {
    line_add_byte(copied_lines, static_cast<unsigned char>(c));
    if (c == end) break;
  }
  if (std::ferror(file.stream)) {
    fatal_error("read error on %s: %s", file.name, std::strerror(errno));
  }
  if (c == EOF) {
    // The file is done: its stream is closed now (it was only read).
    std::fclose(file.stream);
    file.stream = nullptr;
    file.reader_done = true;
    if (copied_lines.used == offset) return;
    line_add_byte(copied_lines, static_cast<unsigned char>(end));  // a last line ends as a line
  }
  PendingOutput& entry = new_entry();
  entry.copy_offset = offset;
  entry.length = copied_lines.used - offset;
}

void flush_pending_output() {
  for (std::size_t i = 0; i < count; ++i) {
    const PendingOutput& entry = entries[i];
    if (entry.text != nullptr) emit_text(entry.text, entry.length, false, edit_output);
    if (entry.file_name != nullptr) copy_file(entry.file_name);
    if (entry.text == nullptr && entry.file_name == nullptr) {
      emit_text(copied_lines.bytes + entry.copy_offset, entry.length, false, edit_output);
    }
  }
  count = 0;
  copied_lines.used = 0;
}

void drop_pending_output() {
  count = 0;
  copied_lines.used = 0;
}

std::uint32_t unreadable_read_files() {
  return static_cast<std::uint32_t>(unreadable_count);
}

void forget_unreadable_read_files() {
  unreadable_count = 0;
}

std::size_t pending_output_count() {
  return count;
}

}  // namespace varn
