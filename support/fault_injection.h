// The one fault point: every allocation (the checked ones, the regex engine's, the command-line
// rebuilding's, and in hook builds every `new`) and every checked write and read asks fault_due
// first, so a test can make the Nth one fail. Release builds (without VARN_TEST_HOOKS) contain none
// of it: there fault_due is a constant false. Tests: tests/support/fault_injection_test.cpp and the
// allocation loop of tests/e2e/fault_loop.py.
#pragma once

namespace varn {

// What is about to happen. FAULT_ALLOCATION counts every allocation of the program; the kinds
// after FAULT_READ are narrower: each counts one family of allocations besides, so unit tests can
// aim at one site.
enum FaultKind : int {
  FAULT_ALLOCATION,       // any heap allocation or resize
  FAULT_WRITE,            // a write_checked call
  FAULT_READ,             // a read_checked call
  FAULT_BUFFER_DOUBLING,  // a GrowBuffer doubling (which falls back to the exact size)
  FAULT_REGEX_COMPILE,    // an allocation of the pattern compiler
  FAULT_KIND_COUNT
};

#ifdef VARN_TEST_HOOKS

// Counts one operation of `kind` (a narrower allocation kind counts as FAULT_ALLOCATION too) and
// returns true when it is the one armed to fail, which disarms that kind.
bool fault_due(FaultKind kind);

// Arms `kind` so that the Nth operation from now fails; 0 disarms it.
void fault_arm(FaultKind kind, unsigned long n);

// Operations of `kind` counted since the process started.
unsigned long fault_count(FaultKind kind);

// Arms the faults the environment asks for, so that end-to-end tests can inject them into the
// real binary (main calls it first): VARN_FAIL_ALLOCATION=N, VARN_FAIL_WRITE=N and
// VARN_FAIL_READ=N fail the Nth operation of that kind (a failed write or read sets EIO);
// VARN_FAULT_COUNTS=path makes the process write "allocations N\nwrites M\nreads R\n" to that
// file at its exit, so a test can bound its loop.
void arm_faults_from_environment();

#else

constexpr bool fault_due(FaultKind) {
  return false;
}
inline void arm_faults_from_environment() {}

#endif

}  // namespace varn
