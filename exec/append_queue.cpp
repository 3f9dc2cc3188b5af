// The append queue of `a` and `r`, kept in one growable array that is reused from cycle to cycle,
// so queueing allocates nothing once the array has grown. Tests: tests/exec/output_test.cpp.
#include "exec/append_queue.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "exec/editor.h"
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

// Block size of an `r` copy.
constexpr std::size_t COPY_BLOCK_SIZE = 8192;

// Reports an r file that exists but cannot be read (errno `error`), unless `q` reported it
// before. A name that does not exist (no such file, or a path through something that is no
// directory) is passed over without a word, as a missing r file always is.
void report_unreadable(AppendQueue& q, const char* name, int error) {
  if (error == ENOENT || error == ENOTDIR) return;
  for (std::size_t i = 0; i < q.unreadable_count; ++i) {
    if (std::strcmp(q.unreadable_names[i], name) == 0) return;
  }
  if (q.unreadable_count == q.unreadable_capacity) {
    q.unreadable_capacity = q.unreadable_capacity == 0 ? 4 : 2 * q.unreadable_capacity;
    q.unreadable_names = static_cast<const char**>(
        realloc_checked(q.unreadable_names, q.unreadable_capacity * sizeof(const char*)));
  }
  q.unreadable_names[q.unreadable_count++] = name;
  warning(WK_CANT_READ, name, std::strerror(error));
}

PendingOutput& new_entry(AppendQueue& q) {
  if (q.count == q.capacity) {
    q.capacity = q.capacity == 0 ? 8 : 2 * q.capacity;
    q.entries =
        static_cast<PendingOutput*>(realloc_checked(q.entries, q.capacity * sizeof(PendingOutput)));
  }
  PendingOutput& entry = q.entries[q.count++];
  entry = PendingOutput{nullptr, nullptr, 0, 0};
  return entry;
}

void copy_file(Editor& editor, const char* name) {
  AppendQueue& q = editor.queue;
  std::FILE* stream = open_input_file(name);
  if (stream == nullptr) {
    report_unreadable(q, name, errno);
    return;
  }
  if (q.copy_block == nullptr) {
    q.copy_block = static_cast<unsigned char*>(alloc_checked(COPY_BLOCK_SIZE));
  }
  for (;;) {
    std::size_t n = read_checked(q.copy_block, 1, COPY_BLOCK_SIZE, stream);
    if (n == 0) break;
    edit_raw(editor, q.copy_block, n);
  }
  // The file was only read; a failure to close it loses nothing.
  std::fclose(stream);
}

}  // namespace

void queue_output(AppendQueue& queue, const unsigned char* text, std::size_t length) {
  PendingOutput& entry = new_entry(queue);
  entry.text = text;
  entry.length = length;
}

void queue_output(AppendQueue& queue, const char* file_name) {
  new_entry(queue).file_name = file_name;
}

void queue_file_line(AppendQueue& queue, ScriptFile& file) {
  LineBuffer& copied_lines = queue.copied_lines;
  if (file.reader_done) return;
  if (file.stream == nullptr) {
    file.stream = open_input_file(file.name);
    if (file.stream == nullptr) {
      report_unreadable(queue, file.name, errno);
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
    fatal_error(FK_READ_FAILED, file.name, std::strerror(errno));
  }
  if (c == EOF) {
    // The file is done: its stream is closed now (it was only read).
    std::fclose(file.stream);
    file.stream = nullptr;
    file.reader_done = true;
    if (copied_lines.used == offset) return;
    line_add_byte(copied_lines, static_cast<unsigned char>(end));  // a last line ends as a line
  }
  PendingOutput& entry = new_entry(queue);
  entry.copy_offset = offset;
  entry.length = copied_lines.used - offset;
}

void flush_pending_output(Editor& editor) {
  AppendQueue& q = editor.queue;
  for (std::size_t i = 0; i < q.count; ++i) {
    const PendingOutput& entry = q.entries[i];
    if (entry.text != nullptr) edit_text(editor, entry.text, entry.length, false);
    if (entry.file_name != nullptr) copy_file(editor, entry.file_name);
    if (entry.text == nullptr && entry.file_name == nullptr) {
      edit_text(editor, q.copied_lines.bytes + entry.copy_offset, entry.length, false);
    }
  }
  drop_pending_output(q);
}

void drop_pending_output(AppendQueue& queue) {
  queue.count = 0;
  queue.copied_lines.used = 0;
}

void queue_release(AppendQueue& queue) {
  free_checked(queue.entries);
  free_checked(queue.copied_lines.bytes);
  free_checked(queue.copy_block);
  free_checked(queue.unreadable_names);
  queue = AppendQueue{};
}

std::uint32_t unreadable_read_files(const AppendQueue& queue) {
  return static_cast<std::uint32_t>(queue.unreadable_count);
}

}  // namespace varn
