// Checked heap operations: they never return failure; an exhausted heap ends the run through
// fatal_error. Tests: tests/support/.
#pragma once

#include <cstddef>

namespace varn {

// New block of max(size, 1) bytes; "Couldn't allocate memory" when the heap is exhausted.
void* alloc_checked(std::size_t size);
// Resizes `block` (may be null); size 0 frees it and returns null; "Couldn't re-allocate memory".
void* realloc_checked(void* block, std::size_t size);
// Copy of a terminated text, terminator included.
char* strdup_checked(const char* text);
// New block holding a copy of the `n` bytes at `p`.
void* memdup_checked(const void* p, std::size_t n);
// Returns `block` (may be null) to the heap.
void free_checked(void* block);

// Makes an exhausted heap under `new` (the standard containers of the driver, the in-place
// editor and the platform layer) end the run as alloc_checked does, "Couldn't allocate memory",
// instead of an uncaught std::bad_alloc. The entry point calls it first.
void install_new_handler();

}  // namespace varn
