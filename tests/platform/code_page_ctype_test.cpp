// Tests of code_page_ctype_kind (platform/system_ctype.cpp): the default character set that a
// Windows code page gives. Built on POSIX too, where the function is pure.
#include <gtest/gtest.h>

#include "platform/system_ctype.h"

namespace varn {
namespace {

TEST(CodePageCtypeKind, KnownPagesAndSingleBytePagesGiveTheirSet) {
  struct Case {
    unsigned code_page;
    unsigned max_char_size;
    CtypeKind kind;
  };
  const Case cases[] = {
      {932, 2, SJIS},
      {65001, 4, UTF8},
      {20932, 2, EUC},
      {51932, 2, EUC},
      {1252, 1, ASCII},
      {437, 1, ASCII},
      {1251, 1, ASCII},
      // Another double-byte page keeps the default, and so does a page the system does not know.
      {936, 2, SJIS},
      {0, 0, SJIS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(code_page_ctype_kind(c.code_page, c.max_char_size), c.kind);
  }
}

}  // namespace
}  // namespace varn
