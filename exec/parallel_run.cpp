// jobs_for_run and process_input_in_parallel (exec/parallel_run.h): the block reader and its
// thread, the ring of blocks shared with the workers, the edit of one block and its output. Tests:
// tests/e2e/cases_jobs.py and tests/e2e/jobs_differential.py.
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
    // Whole read blocks: the stream's own buffer then takes no short read after the long one.
    const std::size_t want = (in.capacity - at) / READ_BLOCK_SIZE * READ_BLOCK_SIZE;
    std::size_t n = read_checked(in.bytes + at, 1, want, r.stream);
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

// A run of one block's output: bytes of the block's input (lines passed untouched, left where
// they were read) or of its output buffer.
struct OutputPiece {
  bool from_input;
  std::size_t offset;
  std::size_t length;
};

// One block: its input, what the edit wrote, the pieces that make the output in order, and
// whether a worker has edited it.
struct Slot {
  LineBuffer in;
  LineBuffer out;
  OutputPiece* pieces;
  std::size_t piece_count;
  std::size_t piece_capacity;
  bool edited;
};

// Blocks in flight per thread: the blocks being edited, and room to read ahead while one thread
// is late with the oldest block (most often because the system gave its core to another job).
constexpr std::size_t SLOTS_PER_JOB = 2;

// Untouched runs at least this long stay in the input buffer and are written from there; shorter
// ones are copied to the output buffer by the worker. A shorter piece would be copied into
// standard output's buffer by the writing thread, which every block waits for.
constexpr std::size_t IN_PLACE_RUN = STDOUT_BUFFER_SIZE;

void add_piece(Slot& slot, bool from_input, std::size_t offset, std::size_t length) {
  if (length == 0) return;
  if (slot.piece_count == slot.piece_capacity) {
    slot.piece_capacity = slot.piece_capacity == 0 ? 16 : 2 * slot.piece_capacity;
    slot.pieces = static_cast<OutputPiece*>(
        realloc_checked(slot.pieces, slot.piece_capacity * sizeof(OutputPiece)));
  }
  slot.pieces[slot.piece_count++] = OutputPiece{from_input, offset, length};
}

// Runs the cycle over every line of the slot's input with `editor`, whose memory output is the
// slot's output buffer: the script, the automatic print, then the queue of a, as next_line
// flushes it before the next read. Lines the filter finds untouched are passed (mapped in place
// when the filter maps them) or, under -n, dropped, without the cycle; the long runs of them are
// not copied at all.
void edit_block(Editor& editor, CommandBlock& program, const UntouchedLineFilter& filter,
                Slot& slot) {
  // The input's bytes and length, read once: the slot record is shared memory.
  unsigned char* const text = slot.in.bytes;
  const std::size_t size = slot.in.used;
  LineBuffer& out = slot.out;
  if (out.bytes == nullptr) line_setup(out, BLOCK_SIZE + READ_BLOCK_SIZE);
  out.used = 0;
  slot.piece_count = 0;
  std::size_t out_start = 0;  // where the output buffer's current piece begins
  editor.memory_output = &out;
  editor.memory_owes = false;
  LineBuffer& p = editor.pattern_space;
  const unsigned char end = line_end_byte();
  std::size_t pos = 0;
  while (pos < size) {
    if (!editor.memory_owes) {
      const std::size_t skip = untouched_prefix(filter, text + pos, size - pos);
      if (skip != 0) {
        if (filter.printed || !autoprint_off) {
          if (skip >= IN_PLACE_RUN) {
            map_passed_lines(filter, text + pos, skip);
            add_piece(slot, false, out_start, out.used - out_start);
            add_piece(slot, true, pos, skip);
            out_start = out.used;
          } else {
            const std::size_t at = out.used;
            line_add_bytes(out, text + pos, skip);
            map_passed_lines(filter, out.bytes + at, skip);
          }
        }
        pos += skip;
        continue;
      }
    }
    const void* hit = std::memchr(text + pos, end, size - pos);
    const std::size_t stop =
        hit == nullptr ? size
                       : static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - text);
    p.used = 0;
    line_add_bytes(p, text + pos, stop - pos);
    p.has_newline = hit != nullptr;
    pos = hit == nullptr ? size : stop + 1;
    editor.subst_done = false;
    run_script(editor, program);
    if (!autoprint_off) edit_line(editor, p);
    flush_pending_output(editor);
  }
  add_piece(slot, false, out_start, out.used - out_start);
}

// Writes the edited block's pieces in order. Only the last piece of the input can end without a
// line end, so `streams` records a newline owed exactly as for one write of the whole output.
void write_block(OutputStreams& streams, const Slot& slot) {
  for (std::size_t i = 0; i < slot.piece_count; ++i) {
    const OutputPiece& piece = slot.pieces[i];
    const LineBuffer& from = piece.from_input ? slot.in : slot.out;
    emit_text(streams, from.bytes + piece.offset, piece.length, false, stdout);
  }
}

// What the threads share; every field but the slots' texts under `lock`. The slot of block k is
// order[k % slot_count]; blocks below `filled` are ready, below `taken` taken by a worker. The
// free slots are a stack, the last freed on top: a cheap script keeps reusing the few whose bytes
// are still in the cache, and the others are never touched.
struct Ring {
  std::mutex lock;
  std::condition_variable work;    // a block is ready, or the input is done
  std::condition_variable edited;  // a block was edited, or the input is done
  std::condition_variable freed;   // a slot was freed
  Slot* slots;
  Slot** order;
  Slot** free_slots;
  std::size_t free_count;
  std::size_t slot_count;
  std::size_t filled;
  std::size_t taken;
  std::size_t written;
  std::size_t idle;  // workers waiting for a block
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
    ring.idle += 1;
    ring.work.wait(guard, [&] { return ring.taken < ring.filled || ring.input_done; });
    ring.idle -= 1;
    if (ring.taken == ring.filled) break;
    Slot& slot = *ring.order[ring.taken % ring.slot_count];
    ring.taken += 1;
    guard.unlock();
    edit_block(editor, *program, filter, slot);
    guard.lock();
    slot.edited = true;
    guard.unlock();
    ring.edited.notify_one();  // only the main thread waits for edits
    guard.lock();
  }
  guard.unlock();
  editor_release(editor);
  release_program_copy(program);
}

void release_ring(Ring& ring) {
  for (std::size_t i = 0; i < ring.slot_count; ++i) {
    free_checked(ring.slots[i].in.bytes);
    free_checked(ring.slots[i].out.bytes);
    free_checked(ring.slots[i].pieces);
  }
  free_checked(ring.slots);
  free_checked(ring.order);
  free_checked(ring.free_slots);
}

// The workers, started as blocks come to wait for one: a short input or a cheap script starts no
// more threads than keep up with the reading.
struct Workers {
  std::thread* threads;
  std::size_t wanted;
  std::size_t started;
};

// Starts one more worker if fewer than wanted run; false when the system refuses the thread, which
// leaves the run to those already started.
bool start_worker(Workers& w, Ring& ring) {
  if (w.started == w.wanted) return false;
  try {
    new (&w.threads[w.started]) std::thread(worker, std::ref(ring));
  } catch (const std::system_error&) {
    w.wanted = w.started;
    return false;
  }
  w.started += 1;
  return true;
}

// The reading thread: fills each free slot with the next block, hands it to the workers, and
// starts another worker when more blocks wait than workers are idle. It reads
// at most two blocks per worker, and two more, ahead of the writing: a cheap script, which the
// writing holds back, keeps few blocks in memory.
void read_blocks(Ring& ring, BlockReader& reader, Workers& workers) {
  for (;;) {
    Slot* slot = nullptr;
    {
      std::unique_lock<std::mutex> guard(ring.lock);
      const std::size_t ahead = 2 + 2 * workers.started;
      ring.freed.wait(guard,
                      [&] { return ring.free_count > 0 && ring.filled - ring.written < ahead; });
      slot = ring.free_slots[--ring.free_count];
    }
    if (slot->in.bytes == nullptr) line_setup(slot->in, BLOCK_SIZE + READ_BLOCK_SIZE);
    const bool more = fill_block(reader, slot->in);
    bool short_of_workers = false;
    {
      std::lock_guard<std::mutex> guard(ring.lock);
      if (more) {
        slot->edited = false;
        ring.order[ring.filled % ring.slot_count] = slot;
        ring.filled += 1;
        short_of_workers = ring.filled - ring.taken > ring.idle;
      } else {
        ring.free_slots[ring.free_count++] = slot;
        ring.input_done = true;
      }
    }
    if (!more) {
      ring.work.notify_all();
      ring.edited.notify_one();
      return;
    }
    ring.work.notify_one();
    if (short_of_workers) start_worker(workers, ring);
  }
}

// Ends the workers started so far and frees what the run holds.
void end_run_on_threads(Ring& ring, Workers& workers, BlockReader& reader) {
  for (std::size_t i = 0; i < workers.started; ++i) {
    workers.threads[i].join();
    workers.threads[i].~thread();
  }
  free_checked(workers.threads);
  release_ring(ring);
  free_checked(reader.carry.bytes);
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
  ring.slot_count = SLOTS_PER_JOB * jobs;
  ring.slots = static_cast<Slot*>(alloc_checked(ring.slot_count * sizeof(Slot)));
  ring.order = static_cast<Slot**>(alloc_checked(ring.slot_count * sizeof(Slot*)));
  ring.free_slots = static_cast<Slot**>(alloc_checked(ring.slot_count * sizeof(Slot*)));
  ring.free_count = ring.slot_count;
  for (std::size_t i = 0; i < ring.slot_count; ++i) {
    ring.slots[i] = Slot{};
    ring.free_slots[i] = &ring.slots[ring.slot_count - 1 - i];
  }
  ring.filled = 0;
  ring.taken = 0;
  ring.written = 0;
  ring.idle = 0;
  ring.input_done = false;
  ring.program = &program;
  Workers workers{static_cast<std::thread*>(alloc_checked(jobs * sizeof(std::thread))), jobs, 0};
  // Reading has a thread of its own, so that it runs beside the writing of this one.
  std::thread reading;
  bool reading_started = false;
  if (start_worker(workers, ring)) {
    try {
      reading = std::thread(read_blocks, std::ref(ring), std::ref(reader), std::ref(workers));
      reading_started = true;
    } catch (const std::system_error&) {
    }
  }
  if (!reading_started) {
    {
      std::lock_guard<std::mutex> guard(ring.lock);
      ring.input_done = true;
    }
    ring.work.notify_all();
    end_run_on_threads(ring, workers, reader);
    return false;
  }
  // The main thread writes each block as soon as it and those before it are edited. Standard
  // output's record of an owed newline: only the last block can end without one.
  OutputStreams streams{};
  std::size_t written = 0;
  for (;;) {
    Slot* slot = nullptr;
    {
      std::unique_lock<std::mutex> guard(ring.lock);
      ring.edited.wait(guard, [&] {
        return written < ring.filled ? ring.order[written % ring.slot_count]->edited
                                     : ring.input_done;
      });
      if (written == ring.filled) break;
      slot = ring.order[written % ring.slot_count];
    }
    write_block(streams, *slot);
    written += 1;
    {
      std::lock_guard<std::mutex> guard(ring.lock);
      ring.free_slots[ring.free_count++] = slot;
      ring.written = written;
    }
    ring.freed.notify_one();
  }
  // The reader has ended: it set input_done. No worker starts after this join.
  reading.join();
  end_run_on_threads(ring, workers, reader);
  *outcome = RunOutcome{reader.unreadable, -1};
  return true;
}

}  // namespace varn
