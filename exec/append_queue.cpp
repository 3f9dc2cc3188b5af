// The append queue of `a` and `r`, kept in one growable array that is reused from cycle to cycle,
// so queueing allocates nothing once the array has grown. Tests: tests/exec/output_test.cpp.
#include "exec/append_queue.h"

#include <cstdio>

#include "exec/open_input.h"
#include "exec/output.h"
#include "support/checked_io.h"
#include "support/checked_memory.h"

namespace varn {
namespace {

// The queue: entries 0 to count - 1 in queue order. The array is owned here and kept for the run.
PendingOutput* entries = nullptr;
std::size_t count = 0;
std::size_t capacity = 0;

// Block size of an `r` copy, and the block itself: allocated at the first copy, kept for the run.
constexpr std::size_t COPY_BLOCK_SIZE = 8192;
unsigned char* copy_block = nullptr;

PendingOutput& new_entry() {
  if (count == capacity) {
    capacity = capacity == 0 ? 8 : 2 * capacity;
    entries =
        static_cast<PendingOutput*>(realloc_checked(entries, capacity * sizeof(PendingOutput)));
  }
  PendingOutput& entry = entries[count++];
  entry = PendingOutput{nullptr, nullptr, 0};
  return entry;
}

void copy_file(const char* name) {
  std::FILE* stream = open_input_file(name);
  if (stream == nullptr) return;
  if (copy_block == nullptr)
    copy_block = static_cast<unsigned char*>(alloc_checked(COPY_BLOCK_SIZE));
  for (;;) {
    std::size_t n = read_checked(copy_block, 1, COPY_BLOCK_SIZE, stream);
    if (n == 0) break;
    emit_raw(copy_block, n, stdout);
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

void flush_pending_output() {
  for (std::size_t i = 0; i < count; ++i) {
    const PendingOutput& entry = entries[i];
    if (entry.text != nullptr) emit_text(entry.text, entry.length, false, stdout);
    if (entry.file_name != nullptr) copy_file(entry.file_name);
  }
  count = 0;
}

void drop_pending_output() {
  count = 0;
}

std::size_t pending_output_count() {
  return count;
}

}  // namespace varn
