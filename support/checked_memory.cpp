// The checked heap operations: every failure ends the run through fatal_error, so callers never
// see a null block (except realloc_checked of size 0). Tests:
// tests/support/checked_memory_test.cpp.
#include "support/checked_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "support/fatal_error.h"
#include "support/fault_injection.h"

namespace varn {

void* alloc_checked(std::size_t size) {
  // A request for 0 bytes asks for 1, so the block is always usable and never null.
  void* block = fault_due(FAULT_ALLOCATION) ? nullptr : std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) fatal_error(FK_NO_MEMORY);
  return block;
}

void* realloc_checked(void* block, std::size_t size) {
  if (size == 0) {
    free_checked(block);
    return nullptr;
  }
  if (block == nullptr) return alloc_checked(size);
  void* resized = fault_due(FAULT_ALLOCATION) ? nullptr : std::realloc(block, size);
  if (resized == nullptr) fatal_error(FK_NO_MEMORY_TO_GROW);
  return resized;
}

char* strdup_checked(const char* text) {
  std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(alloc_checked(size));
  std::memcpy(copy, text, size);
  return copy;
}

void* memdup_checked(const void* p, std::size_t n) {
  void* copy = alloc_checked(n);
  if (n != 0) std::memcpy(copy, p, n);
  return copy;
}

void free_checked(void* block) {
  if (block != nullptr) std::free(block);
}

void install_new_handler() {
  std::set_new_handler([] { fatal_error(FK_NO_MEMORY); });
}

}  // namespace varn
