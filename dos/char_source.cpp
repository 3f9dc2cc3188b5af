// The character-source stack of the command-line splitting. Tests: tests/dos/command_line_test.cpp.
#include "dos/char_source.h"

#include "dos/cmdline_memory.h"
#include "dos/dos_context.h"

namespace varn {

namespace {

void push(DosContext& ctx, SourceFrame frame) {
  auto* fresh = static_cast<SourceFrame*>(cmdline_alloc(sizeof(SourceFrame)));
  *fresh = frame;
  // Replaces the null both callers pass, linking the copy above the old top.
  fresh->below = ctx.source_top;
  ctx.source_top = fresh;
}

void pop(DosContext& ctx) {
  SourceFrame* old = ctx.source_top;
  ctx.source_top = old->below;
  if (old->kind == SOURCE_STREAM) std::fclose(old->stream);
  cmdline_free(old);
}

}  // namespace

void push_source_stream(DosContext& ctx, std::FILE* stream) {
  push(ctx, {SOURCE_STREAM, nullptr, stream, nullptr});
}

void push_source_text(DosContext& ctx, const char* text) {
  push(ctx, {SOURCE_TEXT, nullptr, nullptr, text});
}

int next_source_char(DosContext& ctx) {
  if (ctx.pushback_char != -1) {
    int c = ctx.pushback_char;
    ctx.pushback_char = -1;
    return c;
  }
  while (ctx.source_top != nullptr) {
    if (ctx.source_top->kind == SOURCE_STREAM) {
      // EOF also covers a read error, so a failing stream is dropped like a finished one.
      int c = std::getc(ctx.source_top->stream);
      if (c != EOF) return c;
    } else if (ctx.source_top->kind == SOURCE_TEXT) {
      // Where char is signed, byte 0xFF would otherwise become -1, the end mark.
      if (*ctx.source_top->text != '\0') return static_cast<unsigned char>(*ctx.source_top->text++);
    } else {
      return -1;
    }
    pop(ctx);
  }
  return -1;
}

void push_back_char(DosContext& ctx, int c) {
  // A second call before the next read overwrites the first character.
  ctx.pushback_char = c;
}

bool sources_left(DosContext& ctx) {
  // True does not promise a byte: a used-up source stays stacked until the next read pops it.
  return ctx.source_top != nullptr || ctx.pushback_char != -1;
}

}  // namespace varn
