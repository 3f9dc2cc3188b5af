// The program checker: sound programs pass, and each kind of fault is found at its address.
#include "regex/program_check.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/regex/compile_support.h"

namespace varn {
namespace {

// For a fault, the address is that of the instruction's opcode, not of the bad operand byte; a
// sound program must report 0.
struct CheckCase {
  const char* name;
  std::string program;
  bool ok;
  std::size_t address;
};

using varn_compile_test::program_bytes;

TEST(ProgramCheck, FindsTheFirstFaultyInstruction) {
  // Jump offsets are signed, low byte first, and count from the byte after them. In "ab*" the jump
  // at 3 reaches 3 + 3 + 6 = 12, the program's size, which is allowed; {15, 1, 0} reaches 4 in 3
  // bytes and is not. In "jump into an operand", 0xFA 0xFF is -6, so 4 + 3 - 6 = 1 lands on the
  // literal's length byte. The two leading instructions of the interval reach 21 and 13, the count
  // fields of those at 18 and 10. Ranges need a gap: 0x8147 may follow 0x8145, 0x8146 may not.
  const CheckCase cases[] = {
      // Sound programs.
      {"empty", "", true, 0},
      {"ab*", program_bytes({2, 1, 'a', 15, 6, 0, 2, 1, 'b', 18, 247, 255}), true, 0},
      {"a\\{1,3\\}", program_bytes({23, 18, 0, 2, 0, 23,  5,  0,   1,   0, 21, 10,
                                    0,  1,  0, 2, 1, 'a', 22, 245, 255, 2, 0}),
       true, 0},
      {"charset with sorted ranges",
       program_bytes(
           {4, 0, 2, 0, 0, 0, 0x81, 0x40, 0, 0, 0x81, 0x45, 0, 0, 0x81, 0x47, 0, 0, 0x81, 0x50}),
       true, 0},

      // Faults.
      {"unknown opcode", program_bytes({2, 1, 'a', 30}), false, 3},
      {"literal runs past the end", program_bytes({2, 5, 'a'}), false, 0},
      {"empty literal", program_bytes({9, 2, 0}), false, 1},
      {"jump before the program", program_bytes({15, 0xF0, 0xFF}), false, 0},
      {"jump past the end", program_bytes({15, 1, 0}), false, 0},
      {"jump into an operand", program_bytes({2, 2, 'a', 'b', 13, 0xFA, 0xFF}), false, 4},
      {"dummy failure jump not 3", program_bytes({19, 0, 0, 3}), false, 0},
      {"group number 0", program_bytes({6, 0, 0}), false, 0},
      {"back reference 10", program_bytes({8, 10}), false, 0},
      {"set-number not at a count", program_bytes({23, 0, 0, 1, 0, 2, 1, 'a'}), false, 0},
      {"negative count", program_bytes({21, 0, 0, 0xFF, 0xFF}), false, 0},
      {"trailing zero bitmap byte", program_bytes({4, 2, 1, 0, 0, 0}), false, 0},
      {"bitmap longer than 32", program_bytes({4, 33}), false, 0},
      {"touching ranges", program_bytes({4,    0,    2, 0, 0,    0,    0x81, 0x40, 0,    0,
                                         0x81, 0x45, 0, 0, 0x81, 0x46, 0,    0,    0x81, 0x50}),
       false, 0},
      {"reversed range", program_bytes({3, 4, 0, 1, 0, 0, 0, 0x81, 0x45, 0, 0, 0x81, 0x40}), false,
       1},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramProblem got =
        check_program(reinterpret_cast<const unsigned char*>(c.program.data()), c.program.size());
    // The reason only helps to read a failure; its wording is not compared, and a null one prints
    // as empty text.
    EXPECT_EQ(got.ok, c.ok) << (got.reason != nullptr ? got.reason : "");
    EXPECT_EQ(got.address, c.address);
  }
}

TEST(ProgramCheck, RefusesProgramsAboveTheLimit) {
  // Byte 3 is a complete one-byte instruction, so size alone can decide: 65500 bytes pass and one
  // more is refused.
  const std::string big(65501, '\x03');
  EXPECT_FALSE(check_program(reinterpret_cast<const unsigned char*>(big.data()), big.size()).ok);
  const std::string limit(65500, '\x03');
  EXPECT_TRUE(check_program(reinterpret_cast<const unsigned char*>(limit.data()), limit.size()).ok);
}

}  // namespace
}  // namespace varn
