// The input stream: the list of input names turned into one stream of lines read into the pattern
// space, and the `$` test. Tests: tests/exec/input_stream_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace varn {

// The size of every block read from a file or a pipe: 64 KiB. The original design read 8192 bytes;
// on the 100 MB log the empty script ran fastest with 32 to 64 KiB (128 KiB and more were slower:
// the read block, standard output's buffer and the pages being copied then no longer share the
// processor's cache). A terminal (or any input under -u) is read as it comes: a block is then what
// one read returns.
constexpr std::size_t READ_BLOCK_SIZE = 64 * 1024;

struct Editor;
// How the next line is obtained: appends one line to the pattern space and reports whether one
// was read.
using InputReader = bool (*)(Editor& editor);

// The state of the input of one editor (exec/editor.h).
struct InputState {
  const char* const* names;  // next name to open, in a list ended by a null entry
  std::uint32_t unreadable;  // names that could not be opened
  std::uint64_t lines_read;  // lines read over all files: the number of the current line
  InputReader reader;        // read_nothing when no file is open, else the line reader
  std::FILE* stream;         // the current file, or null; standard input is never closed
  const char* open_name;     // the name `stream` was opened for ("-" for standard input)
  const char* line_name;     // the name of the file the current line came from, null before one
  bool interactive;          // the current stream is a terminal (or -u is given): each block is
                             // what one read returns, without waiting for the block to fill
  bool ended;                // an interactive stream was read to its end
  bool file_ended;           // with separate files: n or N met the end of the current file, so
                             // the cycle ended there and the run goes on with the next file
  bool last_line_only;       // the script acts on the last line alone (exec/last_line_only.h):
                             // the last name, when it is a regular file, is entered at its last
                             // line, and the lines before it are not read (nor counted)
};

// Prepares the input of `editor`, set up by editor_setup, to read `names` (a list ended by a null
// entry; null or empty means standard input, "-"). last_line_only starts false.
void input_begin(Editor& editor, const char* const* names);

// Closes the current file (never standard input) and leaves no file open. A failed close ends the
// run.
void close_input(Editor& editor);

// Writes the pending `a`/`r` output, clears subst_done, then reads the next line into the pattern
// space, replacing it or, with `append`, adding to it. Under -u the edited text written so far is
// flushed first. Opens the following names as files run out; a name that cannot be opened gets
// "<program>: can't read <name>: <reason>" on standard error, is counted in `unreadable` and
// skipped. Returns false at the end of all input. A final line without a newline keeps
// has_newline false only when it ends the last name (or, under -i, any file) and POSIXLY_CORRECT
// is not set; otherwise the newline is supplied. A line ends at a newline, or at a NUL under -z.
// With separate files (-s, -i) the line numbers start again at 1 in each file; under -i the file
// just finished replaces its original (exec/in_place.h) before the next one is opened.
bool next_line(Editor& editor, bool append);

// next_line for n and N, inside a cycle: the same, except that with separate files the end of the
// current file is the end of the input for them (file_ended is set and false returned); the next
// cycle then goes on with the next file.
bool next_line_in_file(Editor& editor, bool append);

// Ends the input without reading it on: the rest of the current file and every later name are
// opened in turn as next_line would (reporting the names that cannot be opened), each left
// where a full read would leave it: a regular file is closed (standard input moved to its end),
// anything else read to its end. Leaves no file open.
void skip_rest_of_input(Editor& editor);

// True when the current line is the last one: nothing follows in this file, and every later name
// is empty or cannot be opened. Moves on to the next file that holds data (reporting the names it
// cannot open on the way), so the next next_line reads from it. With separate files only the
// current file counts.
bool at_last_line(Editor& editor);

}  // namespace varn
