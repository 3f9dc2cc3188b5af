// The operand accessors of the byte program format: 16-bit offsets that refuse values they
// cannot hold, jump targets, instruction lengths and the charset operand fields.
#include "regex/program_format.h"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

TEST(ProgramFormat, Offset16RoundTripsAndRefusesWhatDoesNotFit) {
  struct Case {
    std::ptrdiff_t value;
    bool fits;
    unsigned char low, high;
  };
  // The field is two's complement, low byte first: -9 is stored as 65536 - 9 = 65527 = 255 * 256 +
  // 247. The last three values lie outside -32768 to 32767, so even a distance of 65500, the
  // largest program size the checker accepts, cannot be stored.
  const Case cases[] = {
      {0, true, 0, 0},
      {6, true, 6, 0},
      {-9, true, 247, 255},
      {32767, true, 255, 127},
      {-32768, true, 0, 128},
      {32768, false, 0xAA, 0xAA},
      {-32769, false, 0xAA, 0xAA},
      {65500, false, 0xAA, 0xAA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The 0xAA filler shows whether a refused write touched either byte.
    unsigned char field[2] = {0xAA, 0xAA};
    EXPECT_EQ(write_offset16(field, c.value), c.fits);
    EXPECT_EQ(field[0], c.low);  // nothing written when it does not fit
    EXPECT_EQ(field[1], c.high);
    if (c.fits) {
      EXPECT_EQ(read_offset16(field), c.value);
    }
  }
}

TEST(ProgramFormat, JumpTargetsCountFromTheByteAfterTheOffset) {
  // "ab*": 2 1 'a' | 15 6 0 | 2 1 'b' | 18 247 255.
  const unsigned char program[] = {2, 1, 'a', 15, 6, 0, 2, 1, 'b', 18, 247, 255};
  // The opcode and its offset take 3 bytes, so the targets are 3 + 3 + 6 = 12, the end of the
  // program, and 9 + 3 - 9 = 3. jump_offset must be the exact inverse.
  EXPECT_EQ(jump_target(program, 3), 12);
  EXPECT_EQ(jump_target(program, 9), 3);
  EXPECT_EQ(jump_offset(3, 12), 6);
  EXPECT_EQ(jump_offset(9, 3), -9);
}

TEST(ProgramFormat, InstructionLengthsIncludeVariableOperands) {
  struct Case {
    const char* name;
    std::string program;
    std::size_t at;
    std::size_t length;
  };
  // A charset takes 2 bytes, its bitmap, a 2-byte range count and 8 bytes per range: 2 + 0 + 2 + 8
  // = 12 with one range, 2 + 1 + 2 = 5 with one bitmap byte. Length 0 means an unknown opcode or
  // an instruction cut off by the end, so code that steps by this length must stop there or it
  // would not advance. The explicit string sizes keep embedded zero bytes, and "abc" is a separate
  // literal because its letters would otherwise extend the hex escape.
  const Case cases[] = {
      {"exact",
       std::string("\x02\x03"
                   "abc",
                   5),
       0, 5},
      {"exact cut off",
       std::string("\x02\x03"
                   "ab",
                   4),
       0, 0},
      {"charset with a range", std::string("\x04\x00\x01\x00\x00\x00\x82\xA0\x00\x00\x82\xF1", 12),
       0, 12},
      {"charset cut off", std::string("\x04\x00\x01\x00\x00\x00\x82\xA0", 8), 0, 0},
      {"charset bitmap", std::string("\x05\x01\x02\x00\x00", 5), 0, 5},
      {"five-byte", std::string("\x15\x00\x00\x01\x00", 5), 0, 5},
      {"five-byte cut off", std::string("\x15\x00\x00\x01", 4), 0, 0},
      {"unknown opcode", std::string("\x1E", 1), 0, 0},
      {"group", std::string("\x03\x06\x01\x00", 4), 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(instruction_length(reinterpret_cast<const unsigned char*>(c.program.data()),
                                 c.program.size(), c.at),
              c.length);
  }
}

TEST(ProgramFormat, OpcodeTableNamesEveryOpcode) {
  EXPECT_STREQ(opcode_info(OP_EXACT_N)->name, "OP_EXACT_N");
  EXPECT_STREQ(opcode_info(OP_NOT_WORD_BOUND)->name, "OP_NOT_WORD_BOUND");
  EXPECT_EQ(fixed_length(OP_SET_NUMBER_AT), 5u);
  // OPCODE_COUNT itself has no entry, so the result must be checked for null before its name is
  // read.
  EXPECT_EQ(opcode_info(OPCODE_COUNT), nullptr);
}

}  // namespace
}  // namespace varn
