// The editor record: everything a run of the compiled program changes (the texts, the input, the
// append queue, the output it writes to and the scratch space of s, y and l), so that several
// editors can run at once on different threads over one program. Tests: tests/exec/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "exec/append_queue.h"
#include "exec/in_place.h"
#include "exec/input_stream.h"
#include "exec/line_buffer.h"
#include "exec/output.h"
#include "regex/regex_types.h"
#include "support/grow_buffer.h"

namespace varn {

// Registers 0 (the whole match) to 9 (the groups a replacement can name).
constexpr std::size_t SUBST_REGISTER_COUNT = 10;

struct ScriptCommand;

// The run-time state of one command with a range or a first~step address: whether its range is
// open, and the `start` of each address (first~step: reduced modulo the step once its first line
// was reached; addr,+N: the last line of the open range). Starts as the program has them.
struct RangeState {
  bool open;
  std::uint64_t from_start;
  std::uint64_t to_start;
};

struct Editor {
  // The current line being edited: refilled by next_line, rewritten by the commands.
  LineBuffer pattern_space;
  // The hold space of h, H, g, G and x. Starts empty with has_newline true.
  LineBuffer hold_space;
  // The block last read from the current input (READ_BLOCK_SIZE bytes); the unread bytes start at
  // `cursor`. Used by the input reader only.
  LineBuffer read_buffer;
  InputState input;
  // Set by a substitution, tested and cleared by `t` and `T`, cleared each time a line is read.
  bool subst_done;
  // The first place of the untouched-lines filter's key (a literal that begins every match) at a
  // character start of the line that begins at `key_hit_line` in the read buffer: its offset in
  // that line. Set by pass_untouched_lines, null otherwise; the next read takes it (next_line).
  const unsigned char* key_hit_line;
  std::size_t key_hit_offset;
  // The same place in the pattern space, when the line read last is that line (key_hit_set): the
  // literal substitution of the filter's `s` begins there instead of searching for it, and clears
  // key_hit_set.
  bool key_hit_set;
  std::size_t key_hit;
  // The status of the q or Q that ended the run, -1 when none.
  int quit_status;
  // The P that ran last and the first newline it found (its offset, or the length when none),
  // for a D right after it in the same block ("P;D"), which then runs next with nothing between
  // them. Set by P; cleared by that D and by every command the walk passes over, so that a later
  // pass that skips the P cannot reach the D with it. Null between cycles.
  const ScriptCommand* p_command;
  std::size_t p_newline;
  // The stream that receives the edited text: the pattern space at the end of each cycle and what
  // p, P, n, i, c, a, r, l, =, F and the p flag of s write. Standard output, except while a file
  // is edited in place: then the new copy of that file (exec/in_place.h), so that `w /dev/stdout`
  // still reaches the real standard output.
  std::FILE* output;
  // Which streams owe a newline, and which is the new copy of the file edited in place.
  OutputStreams streams;
  // The file being edited in place under -i (its new copy is `output` meanwhile).
  InPlaceEdit in_place;
  // When set, the edited text goes here instead of `output` (a worker of a parallel run, which
  // edits one block of lines); `memory_owes` tells that its last line lacks its line end.
  LineBuffer* memory_output;
  bool memory_owes;
  // The range state of the commands that have one, indexed by their state_slot - 1.
  RangeState* ranges;
  std::size_t range_count;
  // The queue of a, r and R texts written before the next line is read.
  AppendQueue queue;
  // Scratch texts of s and y (exchanged with the pattern space) and of the `l` listing.
  LineBuffer subst_output;
  LineBuffer y_output;
  LineBuffer listing;
  // The whole output of the last command line run by `e` or s///e, made at the first one.
  LineBuffer command_output;
  // The line of the --debug trace being formatted, made at the first one.
  GrowBuffer* trace_text;
  regmatch_t registers[SUBST_REGISTER_COUNT];
};

// Sets up `editor` for a run writing to standard output: pattern and hold space of capacity 50
// (empty, has_newline true), a read buffer of READ_BLOCK_SIZE bytes, an empty queue; the scratch
// texts are made at their first use.
void editor_setup(Editor& editor);

// Releases every storage `editor` owns, and removes the new copy of a file it left half-edited in
// place (a run that ended early); it may be set up again afterwards.
void editor_release(Editor& editor);

}  // namespace varn
