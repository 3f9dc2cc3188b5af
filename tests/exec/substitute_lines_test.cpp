// substitute_in_lines (exec/substitute.h): s/x/y/g over a block of whole lines in one pass against
// substitute on each line alone, in every character set.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "charset/ctype.h"
#include "common/case_random.h"
#include "common/ctype_guard.h"
#include "each_line_alone.h"
#include "exec/editor.h"
#include "exec/line_buffer.h"
#include "exec/substitute.h"
#include "regex/regex_api.h"
#include "script/program_model.h"

namespace varn {
namespace {

// Texts of lines with the searched byte as a character, as the second byte of a Shift_JIS
// character ('a' after 0x82), before and after lead bytes that end their line (a character cut
// off), and in runs of 16 and more bytes below 0x80.
TEST(SubstituteLines, OnePassEqualsEachLineAlone) {
  varn_test::CaseRandom random(5);
  const unsigned char alphabet[] = {'a',  'b',  ' ',  '\n', 'a',  0x82, 0x8E,
                                    0x8F, 0xA1, 0xC3, 0xE3, 0xFC, 0xA9, 0x40};
  const CtypeKind sets[] = {SJIS, EUC, UTF8, ASCII};
  std::size_t compared = 0;
  for (CtypeKind set : sets) {
    const varn_test::CtypeGuard guard(set);
    PatternBuffer re;
    ASSERT_EQ(regcomp(&re, "a", 0), REG_SUCCESS);
    unsigned char replacement[] = {'Z'};
    SubstArgs args{};
    args.regex = &re;
    args.replacement = replacement;
    args.replacement_length = 1;
    args.global = true;
    ByteSubstitution sub;
    ASSERT_TRUE(substitutes_one_byte(args, &sub));
    for (int round = 0; round < 500; ++round) {
      const std::size_t letters = round % 2 == 0 ? 4 : sizeof alphabet;
      std::string text;
      for (std::size_t k = random.below(120); k > 0; --k)
        text += static_cast<char>(alphabet[random.below(letters)]);
      text += '\n';
      std::string block = text;
      substitute_in_lines(sub, reinterpret_cast<unsigned char*>(block.data()), block.size());
      const std::string expected =
          varn_test::edit_each_line_alone(text, [&](Editor& editor) { substitute(editor, args); });
      SCOPED_TRACE(::testing::Message() << "set " << set << " round " << round);
      ASSERT_EQ(block, expected);
      compared += 1;
    }
    regfree(&re);
  }
  EXPECT_EQ(compared, 2000u);
}

}  // namespace
}  // namespace varn
