// The character-source stack of the command-line splitting. Tests: tests/dos/command_line_test.cpp.
#include "dos/char_source.h"

#include "dos/cmdline_memory.h"
#include "dos/dos_context.h"

namespace varn {

namespace {

void push(SourceFrame frame) {
  auto* fresh = static_cast<SourceFrame*>(cmdline_alloc(sizeof(SourceFrame)));
  *fresh = frame;
  fresh->below = dos_context.source_top;
  dos_context.source_top = fresh;
}

void pop() {
  SourceFrame* old = dos_context.source_top;
  dos_context.source_top = old->below;
  if (old->kind == SOURCE_STREAM) std::fclose(old->stream);
  cmdline_free(old);
}

}  // namespace

void push_source_stream(std::FILE* stream) {
  push({SOURCE_STREAM, nullptr, stream, nullptr});
}

void push_source_text(const char* text) {
  push({SOURCE_TEXT, nullptr, nullptr, text});
}

int next_source_char() {
  if (dos_context.pushback_char != -1) {
    int c = dos_context.pushback_char;
    dos_context.pushback_char = -1;
    return c;
  }
  while (dos_context.source_top != nullptr) {
    if (dos_context.source_top->kind == SOURCE_STREAM) {
      int c = std::getc(dos_context.source_top->stream);
      if (c != EOF) return c;
    } else if (dos_context.source_top->kind == SOURCE_TEXT) {
      if (*dos_context.source_top->text != '\0')
        return static_cast<unsigned char>(*dos_context.source_top->text++);
    } else {
      return -1;
    }
    pop();
  }
  return -1;
}

void push_back_char(int c) {
  dos_context.pushback_char = c;
}

bool sources_left() {
  return dos_context.source_top != nullptr || dos_context.pushback_char != -1;
}

}  // namespace varn
