// A readable listing of a byte program, one instruction a line, for tests and debugging.
// Format: regex/program_format.h. Tests: tests/regex/program_dump_test.cpp.
#pragma once

#include <cstddef>
#include <string>

namespace varn {

// Lists the `length` bytes at `program`, one line per instruction: its address, its opcode name
// and its operands, e.g. "0 OP_EXACT_N 'ab'", "3 OP_ON_FAIL_JUMP -> 12", "6 OP_GROUP_START 1 0",
// "9 OP_SUCCEED_N -> 23 count 1", "14 OP_SET_NUMBER_AT -> 21 value 2", "0 OP_BACKREF 1",
// "0 OP_CHARSET a-c x 0x82A0-0x82F1". Literal text bytes 0x20-0x7E are printed as themselves,
// except quote and backslash, and every other byte as \xHH. Single-byte set members 0x21-0x7E
// are printed as themselves, except backslash and '-', the others as \xHH; runs of consecutive
// members are shown as "first-last", multi-byte ranges as hex codes. An instruction that is
// unknown or runs past the end is listed as "<address> bad instruction" and the listing stops.
std::string dump_program(const unsigned char* program, std::size_t length);

}  // namespace varn
