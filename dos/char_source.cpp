// The character-source stack of the command-line splitting. Tests: tests/dos/command_line_test.cpp.
#include "dos/char_source.h"

#include "dos/cmdline_memory.h"

namespace varn {

namespace {

SourceFrame* top = nullptr;
int pushback_char = -1;

void push(SourceFrame frame) {
  auto* fresh = static_cast<SourceFrame*>(cmdline_alloc(sizeof(SourceFrame)));
  *fresh = frame;
  fresh->below = top;
  top = fresh;
}

void pop() {
  SourceFrame* old = top;
  top = old->below;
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
  if (pushback_char != -1) {
    int c = pushback_char;
    pushback_char = -1;
    return c;
  }
  while (top != nullptr) {
    if (top->kind == SOURCE_STREAM) {
      int c = std::getc(top->stream);
      if (c != EOF) return c;
    } else if (top->kind == SOURCE_TEXT) {
      if (*top->text != '\0') return static_cast<unsigned char>(*top->text++);
    } else {
      return -1;
    }
    pop();
  }
  return -1;
}

void push_back_char(int c) {
  pushback_char = c;
}

bool sources_left() {
  return top != nullptr || pushback_char != -1;
}

}  // namespace varn
