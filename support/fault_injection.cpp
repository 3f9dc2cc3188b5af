// The fault point's countdowns, and the arming from the environment for tests that run the real
// binary. Compiled to nothing without VARN_TEST_HOOKS. Tests:
// tests/support/fault_injection_test.cpp.
#include "support/fault_injection.h"

#ifdef VARN_TEST_HOOKS

#include <cstdio>
#include <cstdlib>
#include <new>

namespace varn {

namespace {

// Countdown per kind to the operation that fails (0: none armed), and operations counted.
unsigned long until_fault[FAULT_KIND_COUNT] = {};
unsigned long counted[FAULT_KIND_COUNT] = {};
const char* counts_path = nullptr;

bool count_one(FaultKind kind) {
  counted[kind] += 1;
  if (until_fault[kind] == 0) return false;
  return --until_fault[kind] == 0;
}

void write_counts() {
  std::FILE* out = std::fopen(counts_path, "w");
  if (out == nullptr) return;
  std::fprintf(out, "allocations %lu\nwrites %lu\nreads %lu\n", counted[FAULT_ALLOCATION],
               counted[FAULT_WRITE], counted[FAULT_READ]);
  std::fclose(out);
}

unsigned long environment_count(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : std::strtoul(value, nullptr, 10);
}

}  // namespace

void arm_faults_from_environment() {
  until_fault[FAULT_ALLOCATION] = environment_count("VARN_FAIL_ALLOCATION");
  until_fault[FAULT_WRITE] = environment_count("VARN_FAIL_WRITE");
  until_fault[FAULT_READ] = environment_count("VARN_FAIL_READ");
  counts_path = std::getenv("VARN_FAULT_COUNTS");
  if (counts_path != nullptr) std::atexit(write_counts);
}

bool fault_due(FaultKind kind) {
  // Both countdowns move for a narrower kind, so arming one never shifts the other's count.
  const bool general = kind > FAULT_READ && count_one(FAULT_ALLOCATION);
  const bool own = count_one(kind);
  return own || general;
}

void fault_arm(FaultKind kind, unsigned long n) {
  until_fault[kind] = n;
}

unsigned long fault_count(FaultKind kind) {
  return counted[kind];
}

}  // namespace varn

// In hook builds every `new` of the program (the standard containers included) passes the fault
// point too. A failure behaves as an exhausted heap: the new handler runs (the program's ends the
// run), or std::bad_alloc is thrown when there is none. Every plain form is replaced, so that
// each block is taken with malloc and given back with free whichever form made it (a sanitizer
// would otherwise see one of its own allocations given to this free); the over-aligned forms are
// left to the library, which pairs them itself.
// The fuzz harness wraps malloc and keeps its records in containers of its own, whose `new` must
// not come back to that malloc: its builds keep the library's `new`.
#ifndef VARN_FUZZ_BUILD
namespace {

void* allocate_or_fail(std::size_t size) {
  for (;;) {
    void* block =
        varn::fault_due(varn::FAULT_ALLOCATION) ? nullptr : std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* allocate_or_null(std::size_t size) noexcept {
  try {
    return allocate_or_fail(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate_or_fail(size);
}
void* operator new[](std::size_t size) {
  return allocate_or_fail(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate_or_null(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate_or_null(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
#endif  // VARN_FUZZ_BUILD

#endif
