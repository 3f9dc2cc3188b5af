// A structural check of a byte program: every instruction, operand and jump target lies inside
// it and the charset invariants hold. Used by tests and fuzzing. Tests:
// tests/regex/program_check_test.cpp.
#pragma once

#include <cstddef>

namespace varn {

// What check_program found: ok, or the address of the first faulty instruction and why.
struct ProgramProblem {
  bool ok;
  std::size_t address;  // 0 when ok
  const char* reason;   // a constant text; null when ok
};

// Walks the `length` bytes at `program` and checks that: the length is at most MAX_PROGRAM_SIZE;
// every opcode is known and every instruction ends inside the program; an OP_EXACT_N holds 1..255
// bytes; a charset has a bitmap of at most 32 bytes without trailing zero bytes and ranges that
// are well formed, sorted, and neither overlap nor touch; group numbers are 1..255 and back
// references 1..9; every jump lands on an instruction start or the program end; an
// OP_DUMMY_FAIL_JUMP has offset 3; an OP_SET_NUMBER_AT points at the count of an OP_SUCCEED_N or
// OP_JUMP_N; counts and values are not negative. Reads nothing outside the program.
ProgramProblem check_program(const unsigned char* program, std::size_t length);

}  // namespace varn
