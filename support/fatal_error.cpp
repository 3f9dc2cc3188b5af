// fatal_error, the one way to end the run with a message, warning beside it, and end_run with its
// termination hook.
// Tests: tests/support/fatal_error_test.cpp.
#include "support/fatal_error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/run_settings.h"

namespace varn {

namespace {

// Null means the ordinary process exit.
TerminationHook termination_hook = nullptr;

}  // namespace

namespace {

// The message is gathered in a buffer on the stack and written with one call when it fits (so
// messages of parallel jobs do not interleave), in several when it does not. Nothing is allocated,
// so the memory messages can still be written when no memory is left.
struct MessageBuffer {
  char bytes[1024];
  std::size_t used = 0;
};

void flush_message(MessageBuffer& out) {
  std::fwrite(out.bytes, 1, out.used, stderr);
  out.used = 0;
}

void add_text(MessageBuffer& out, const char* text, std::size_t len) {
  while (len > 0) {
    if (out.used == sizeof out.bytes) flush_message(out);
    std::size_t room = sizeof out.bytes - out.used;
    std::size_t n = len < room ? len : room;
    std::memcpy(out.bytes + out.used, text, n);
    out.used += n;
    text += n;
    len -= n;
  }
}

// Each "%s" of `text` takes the next detail, copied as it is: details are never read as a format.
void write_message(const char* text, const char* const (&details)[4]) {
  MessageBuffer out;
  add_text(out, program_name, std::strlen(program_name));
  add_text(out, ": ", 2);
  std::size_t next = 0;
  for (const char* at = text;;) {
    const char* mark = std::strstr(at, "%s");
    if (mark == nullptr) {
      add_text(out, at, std::strlen(at));
      break;
    }
    add_text(out, at, static_cast<std::size_t>(mark - at));
    const char* detail = next < 4 ? details[next++] : nullptr;
    if (detail != nullptr) add_text(out, detail, std::strlen(detail));
    at = mark + 2;
  }
  add_text(out, "\n", 1);
  flush_message(out);
}

}  // namespace

void fatal_error(FatalKind kind, const char* first, const char* second, const char* third,
                 const char* fourth) {
  const char* const details[4] = {first, second, third, fourth};
  const char* text = fatal_text(kind);
  write_message(text != nullptr ? text : "internal error: unknown fatal kind", details);
  end_run(EXIT_FATAL);
}

void warning(WarningKind kind, const char* first, const char* second) {
  const char* const details[4] = {first, second, nullptr, nullptr};
  const char* text = warning_text(kind);
  write_message(text != nullptr ? text : "internal error: unknown warning kind", details);
}

void end_run(int status) {
  if (termination_hook != nullptr) termination_hook(status);
  // A hook must not return; should one do so anyway, the process still ends here. std::exit
  // flushes and closes the open streams on the way out.
  std::exit(status);
}

void set_termination_hook(TerminationHook hook) {
  termination_hook = hook;
}

}  // namespace varn
