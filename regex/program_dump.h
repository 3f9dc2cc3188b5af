// A readable listing of a byte program, one instruction a line, for tests and debugging.
// Format: regex/program_format.h. Tests: tests/regex/program_dump_test.cpp.
#pragma once

#include <cstddef>
#include <string>

namespace varn {

// Lists the `length` bytes at `program`, one line per instruction: its address, its opcode name
// and its operands, e.g. "0 OP_EXACT_N 'ab'", "3 OP_ON_FAIL_JUMP -> 12", "6 OP_GROUP_START 1 0",
// "9 OP_SUCCEED_N -> 23 count 1", "14 OP_SET_NUMBER_AT -> 21 value 2", "0 OP_BACKREF 1",
// "0 OP_CHARSET a-c x 0x82A0-0x82F1". Literal text and single-byte set members are printed as
// themselves when printable ASCII and as \xHH otherwise (also space, quote, backslash and '-' in
// sets); runs of consecutive set members are shown as "first-last". An instruction that is
// unknown or runs past the end is listed as "<address> bad instruction" and the listing stops.
std::string dump_program(const unsigned char* program, std::size_t length);

}  // namespace varn
