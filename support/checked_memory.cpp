// The checked heap operations: every failure ends the run through fatal_error, so callers never
// see a null block (except realloc_checked of size 0). Tests:
// tests/support/checked_memory_test.cpp.
#include "support/checked_memory.h"

#include <cstdlib>
#include <cstring>

#include "support/fatal_error.h"

namespace varn {

namespace {

#ifdef VARN_TEST_HOOKS
// Countdown to the allocation that is made to fail; 0 means no fault is armed.
unsigned long allocations_until_fault = 0;

// True when the fault is armed and this allocation is the one that fails.
bool allocation_fault_due() {
  if (allocations_until_fault == 0) return false;
  return --allocations_until_fault == 0;
}
#else
constexpr bool allocation_fault_due() {
  return false;
}
#endif

}  // namespace

void* alloc_checked(std::size_t size) {
  // A request for 0 bytes asks for 1, so the block is always usable and never null.
  void* block = allocation_fault_due() ? nullptr : std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) fatal_error("Couldn't allocate memory");
  return block;
}

void* realloc_checked(void* block, std::size_t size) {
  if (size == 0) {
    free_checked(block);
    return nullptr;
  }
  if (block == nullptr) return alloc_checked(size);
  void* resized = allocation_fault_due() ? nullptr : std::realloc(block, size);
  if (resized == nullptr) fatal_error("Couldn't re-allocate memory");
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

#ifdef VARN_TEST_HOOKS
void fail_allocation_after(unsigned long n) {
  allocations_until_fault = n;
}
#endif

}  // namespace varn
