// jobs_for_run and process_input_in_parallel (exec/parallel_run.h): the block reader, the ring of
// blocks shared with the workers, and the edit of one block. Tests:
// tests/exec/parallel_run_test.cpp and tests/e2e/cases_jobs.py.
#include "exec/parallel_run.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "exec/append_queue.h"
#include "exec/editor.h"
#include "exec/line_local.h"
#include "exec/open_input.h"
#include "exec/output.h"
#include "exec/program_copy.h"
#include "exec/untouched_lines.h"
#include "platform/standard_descriptors.h"
#include "script/program_model.h"
#include "support/checked_io.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {

namespace {

const char* const STANDARD_INPUT_ONLY[] = {"-", nullptr};

bool reads_terminal(const char* const* names) {
  for (const char* const* n = names; *n != nullptr; ++n) {
    if (std::strcmp(*n, "-") == 0 && descriptor_is_terminal(fileno(stdin))) return true;
  }
  return false;
}

// The reader of the main thread: the names in turn, the bytes after the last line end of the
// block before, and the count of names that could not be opened.
struct BlockReader {
  const char* const* names;
  std::FILE* stream;  // the open file, or null; standard input is never closed
  LineBuffer carry;   // the start of a line the block before did not end
  std::uint32_t unreadable;
  bool done;  // every name has been read to its end
};

// Opens the next name that can be opened; false when none is left.
bool open_next(BlockReader& r) {
  while (*r.names != nullptr) {
    const char* name = *r.names++;
    if (std::strcmp(name, "-") == 0) {
      std::clearerr(stdin);
      r.stream = stdin;
      return true;
    }
    r.stream = open_input_file(name);
    if (r.stream != nullptr) return true;
    int error = errno;
    warning(WK_CANT_READ, name, std::strerror(error));
    r.unreadable += 1;
  }
  return false;
}

// The offset just past the last line end among in.bytes[from, in.used), or `none` when there is
// none there.
std::size_t after_last_line_end(const LineBuffer& in, std::size_t from, std::size_t none) {
  const unsigned char end = line_end_byte();
  for (std::size_t i = in.used; i > from; --i) {
    if (in.bytes[i - 1] == end) return i;
  }
  return none;
}

// Fills `in` with the next block: the carried bytes, then reads until BLOCK_SIZE bytes holding a
// line end are there or the input ends; the bytes after the last line end are carried to the next
// block. A file that ends inside a line gets its line end when another name follows, or under
// POSIXLY_CORRECT, as next_line supplies it. False when there is nothing left.
bool fill_block(BlockReader& r, LineBuffer& in) {
  in.used = 0;
  line_add_bytes(in, r.carry.bytes, r.carry.used);
  r.carry.used = 0;
  const unsigned char end = line_end_byte();
  // Just past the last line end read so far, 0 for none: the carried bytes hold none. Each read
  // is searched once, so a line of any length costs one pass.
  std::size_t cut = 0;
  while (!r.done) {
    if (in.used >= BLOCK_SIZE && cut != 0) break;
    if (r.stream == nullptr && !open_next(r)) {
      r.done = true;
      break;
    }
    if (in.capacity - in.used < READ_BLOCK_SIZE) line_reserve(in, READ_BLOCK_SIZE);
    const std::size_t at = in.used;
    std::size_t n = read_checked(in.bytes + at, 1, in.capacity - at, r.stream);
    if (n > 0) {
      in.used += n;
      cut = after_last_line_end(in, at, cut);
      continue;
    }
    if (r.stream != stdin) close_checked(r.stream);
    r.stream = nullptr;
    if (in.used > 0 && in.bytes[in.used - 1] != end && (*r.names != nullptr || strict_posix)) {
      line_add_byte(in, end);
      cut = in.used;
    }
  }
  if (!r.done && cut < in.used) {
    line_add_bytes(r.carry, in.bytes + cut, in.used - cut);
    in.used = cut;
  }
  return in.used > 0;
}

// Runs the cycle over every line of `in` with `editor`, whose memory output is `out`: the
// script, the automatic print, then the queue of a, as next_line flushes it before the next read.
// Lines the filter finds untouched are copied (or, under -n, dropped) without the cycle.
void edit_block(Editor& editor, CommandBlock& program, const UntouchedLineFilter& filter,
                const LineBuffer& in, LineBuffer& out) {
  out.used = 0;
  editor.memory_output = &out;
  editor.memory_owes = false;
  LineBuffer& p = editor.pattern_space;
  const unsigned char end = line_end_byte();
  std::size_t pos = 0;
  while (pos < in.used) {
    if (!editor.memory_owes) {
      const std::size_t skip = untouched_prefix(filter, in.bytes + pos, in.used - pos);
      if (skip != 0) {
        if (filter.printed || !autoprint_off) {
          const std::size_t at = out.used;
          line_add_bytes(out, in.bytes + pos, skip);
          map_passed_lines(filter, out.bytes + at, skip);
        }
        pos += skip;
        continue;
      }
    }
    const void* hit = std::memchr(in.bytes + pos, end, in.used - pos);
    const std::size_t stop =
        hit == nullptr
            ? in.used
            : static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - in.bytes);
    p.used = 0;
    line_add_bytes(p, in.bytes + pos, stop - pos);
    p.has_newline = hit != nullptr;
    pos = hit == nullptr ? in.used : stop + 1;
    editor.subst_done = false;
    run_script(editor, program);
    if (!autoprint_off) edit_line(editor, p);
    flush_pending_output(editor);
  }
}

// One block of the ring: its input and output, and whether a worker has edited it.
struct Slot {
  LineBuffer in;
  LineBuffer out;
  bool edited;
};

// What the main thread and the workers share; every field but the slots' texts under `lock`. The
// slot of block k is slots[k % slot_count]; blocks below `filled` are ready, below `taken` taken
// by a worker.
struct Ring {
  std::mutex lock;
  std::condition_variable work;    // a block is ready, or the input is done
  std::condition_variable edited;  // a block was edited
  Slot* slots;
  std::size_t slot_count;
  std::size_t filled;
  std::size_t taken;
  bool input_done;
  CommandBlock* program;
};

void worker(Ring& ring) {
  CommandBlock* program = nullptr;
  {
    std::lock_guard<std::mutex> guard(ring.lock);
    program = copy_program(*ring.program);
  }
  // The filter of the worker's own copy: its search plan is built on that copy.
  UntouchedLineFilter filter;
  untouched_filter_for(*program, &filter);
  if (null_data) filter.active = false;  // the filter cuts lines at newlines
  Editor editor;
  editor_setup(editor);
  std::unique_lock<std::mutex> guard(ring.lock);
  for (;;) {
    ring.work.wait(guard, [&] { return ring.taken < ring.filled || ring.input_done; });
    if (ring.taken == ring.filled) break;
    Slot& slot = ring.slots[ring.taken % ring.slot_count];
    ring.taken += 1;
    guard.unlock();
    edit_block(editor, *program, filter, slot.in, slot.out);
    guard.lock();
    slot.edited = true;
    ring.edited.notify_all();
  }
  guard.unlock();
  editor_release(editor);
  release_program_copy(program);
}

void release_ring(Ring& ring) {
  for (std::size_t i = 0; i < ring.slot_count; ++i) {
    free_checked(ring.slots[i].in.bytes);
    free_checked(ring.slots[i].out.bytes);
  }
  free_checked(ring.slots);
}

}  // namespace

std::size_t jobs_for_run(const CommandBlock& program, const char* const* names,
                         std::size_t wanted) {
  if (wanted == 0) wanted = std::thread::hardware_concurrency();
  if (wanted <= 1) return 1;
  if (debug_mode || in_place || unbuffered) return 1;
  if (names == nullptr || names[0] == nullptr) names = STANDARD_INPUT_ONLY;
  if (reads_terminal(names)) return 1;
  if (!program_is_line_local(program)) return 1;
  return wanted < MAX_JOBS ? wanted : MAX_JOBS;
}

bool process_input_in_parallel(CommandBlock& program, const char* const* names, std::size_t jobs,
                               RunOutcome* outcome) {
  if (!prepare_shared_program(program)) return false;
  BlockReader reader{};
  reader.names = names != nullptr && names[0] != nullptr ? names : STANDARD_INPUT_ONLY;
  Ring ring;
  ring.slot_count = 2 * jobs;
  ring.slots = static_cast<Slot*>(alloc_checked(ring.slot_count * sizeof(Slot)));
  for (std::size_t i = 0; i < ring.slot_count; ++i) {
    ring.slots[i] = Slot{};
    line_setup(ring.slots[i].in, BLOCK_SIZE + READ_BLOCK_SIZE);
    line_setup(ring.slots[i].out, BLOCK_SIZE + READ_BLOCK_SIZE);
  }
  ring.filled = 0;
  ring.taken = 0;
  ring.input_done = false;
  ring.program = &program;
  std::thread* workers = static_cast<std::thread*>(alloc_checked(jobs * sizeof(std::thread)));
  std::size_t started = 0;
  // A thread the system refuses leaves the run to those already started.
  try {
    for (; started < jobs; ++started) new (&workers[started]) std::thread(worker, std::ref(ring));
  } catch (const std::system_error&) {
  }
  if (started == 0) {
    free_checked(workers);
    release_ring(ring);
    return false;
  }
  // The main thread reads blocks while a slot is free and writes the edited ones in order.
  // Standard output's record of an owed newline: only the last block can end without one.
  OutputStreams streams{};
  std::size_t written = 0;
  std::size_t filled = 0;  // the main thread's copy of ring.filled
  bool input_done = false;
  for (;;) {
    if (!input_done && filled - written < ring.slot_count) {
      Slot& slot = ring.slots[filled % ring.slot_count];
      slot.edited = false;
      input_done = !fill_block(reader, slot.in);
      std::lock_guard<std::mutex> guard(ring.lock);
      if (input_done) {
        ring.input_done = true;
        ring.work.notify_all();
      } else {
        filled += 1;
        ring.filled = filled;
        ring.work.notify_one();
      }
      continue;
    }
    if (written == filled) break;
    Slot& slot = ring.slots[written % ring.slot_count];
    {
      std::unique_lock<std::mutex> guard(ring.lock);
      ring.edited.wait(guard, [&] { return slot.edited; });
    }
    emit_text(streams, slot.out.bytes, slot.out.used, false, stdout);
    written += 1;
  }
  for (std::size_t i = 0; i < started; ++i) {
    workers[i].join();
    workers[i].~thread();
  }
  free_checked(workers);
  release_ring(ring);
  free_checked(reader.carry.bytes);
  *outcome = RunOutcome{reader.unreadable, -1};
  return true;
}

}  // namespace varn
