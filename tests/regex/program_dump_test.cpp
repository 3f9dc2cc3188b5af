// The program dump: how operands and text are shown, and where a malformed program stops it.
#include "regex/program_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/regex/compile_support.h"

namespace varn {
namespace {

using varn_compile_test::program_bytes;

TEST(ProgramDump, ShowsOperandsReadably) {
  struct Case {
    const char* name;
    std::string program;
    const char* dump;
  };
  // In literal text the quote, the backslash and bytes such as 0x82 become hex escapes while a
  // space stays; among set members, which spaces separate, the space is escaped too. Bit b of
  // bitmap byte i is character 8 * i + b: byte 4 holds 1, giving 32, and byte 12 holds 0x0E,
  // giving 97 to 99, "a-c". A range with equal ends prints once.
  const Case cases[] = {
      {"text escapes", program_bytes({2, 5, 'a', ' ', '\'', '\\', 0x82}),
       "0 OP_EXACT_N 'a \\x27\\x5C\\x82'\n"},
      {"set members and ranges", program_bytes({5, 13,   0, 0, 0, 0, 1,    0,    0, 0, 0,    0,   0,
                                                0, 0x0E, 1, 0, 0, 0, 0x82, 0xA0, 0, 0, 0x82, 0xA0}),
       "0 OP_CHARSET_NOT \\x20 a-c 0x82A0\n"},
      {"groups and references", program_bytes({6, 1, 2, 8, 1, 7, 1, 2}),
       "0 OP_GROUP_START 1 2\n3 OP_BACKREF 1\n5 OP_GROUP_END 1 2\n"},
      {"malformed stops the listing", program_bytes({3, 2, 9}),
       "0 OP_ANY_CHAR\n1 bad instruction\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole text is compared, so instruction addresses, spacing and final newlines are part of
    // the expected output.
    EXPECT_EQ(
        dump_program(reinterpret_cast<const unsigned char*>(c.program.data()), c.program.size()),
        c.dump);
  }
}

}  // namespace
}  // namespace varn
