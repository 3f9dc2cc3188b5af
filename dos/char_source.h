// The stack of character sources that the command-line splitting reads: texts and open response
// files, newest on top, with one pushed-back character. Tests: tests/dos/command_line_test.cpp.
#pragma once

#include <cstdint>
#include <cstdio>

namespace varn {

struct DosContext;

enum SourceKind : std::uint16_t { SOURCE_STREAM = 1, SOURCE_TEXT = 2 };

struct SourceFrame {
  std::uint16_t kind;  // SourceKind
  SourceFrame* below;  // the frame under this one, or null
  std::FILE* stream;   // SOURCE_STREAM: owned, closed when its end is reached
  const char* text;    // SOURCE_TEXT: the next byte; not owned, must outlive the frame
};

// Pushes a stream (kind SOURCE_STREAM) or a terminated text (kind SOURCE_TEXT) on the stack.
void push_source_stream(DosContext& ctx, std::FILE* stream);
void push_source_text(DosContext& ctx, const char* text);

// The next byte (0..255): the pushed-back one if any, else from the top source. A finished
// source is closed and popped and reading goes on below, so the end of a response file does not
// end a word. -1 when every source is exhausted.
int next_source_char(DosContext& ctx);

// Fills the single push-back slot with `c` (-1 empties it).
void push_back_char(DosContext& ctx, int c);

// Whether a source or a pushed-back character is left.
bool sources_left(DosContext& ctx);

}  // namespace varn
