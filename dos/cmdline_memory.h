// Memory for the command-line rebuilding and the wildcard expansion, and its own fatal path
// (it runs before the editor's diagnostics are set up). Tests: tests/dos/command_line_test.cpp.
#pragma once

#include <cstddef>

#include "support/diagnostic_texts.h"
#include "support/exit_status.h"

namespace varn {

// Writes "xargs: " and the text of `kind` (support/diagnostic_texts.h) straight to the
// standard-error handle (unbuffered) and ends the process with EXIT_CMDLINE_FATAL.
[[noreturn]] void cmdline_fatal(FatalKind kind);

// A zero-filled block of `size` bytes (at least 1); "not enought memory.\r\n" when none is left.
void* cmdline_alloc(std::size_t size);
// Resizes `block` (may be null) to `size` bytes (at least 1); the same message on failure.
void* cmdline_realloc(void* block, std::size_t size);
// Returns `block` to the heap; null is ignored.
void cmdline_free(void* block);
// A new copy of the `len` bytes at `text`, terminated.
char* cmdline_copy(const char* text, std::size_t len);

}  // namespace varn
