// Tests of platform/system_ctype.cpp: the codeset names of locale values, and the order in which
// LC_ALL, LC_CTYPE and LANG are asked.
#include "platform/system_ctype.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace varn {
namespace {

struct LocaleCase {
  const char* locale;
  CtypeKind kind;
};

const LocaleCase locale_cases[] = {
    // Multi-byte codesets, spelt as systems spell them; case, '-' and '_' do not count.
    {"ja_JP.UTF-8", UTF8},
    {"en_US.utf8", UTF8},
    {"C.UTF-8", UTF8},
    {"ja_JP.EUC-JP", EUC},
    {"ja_JP.eucJP", EUC},
    {"ja_JP.SJIS", SJIS},
    {"ja_JP.Shift_JIS", SJIS},
    {"ja_JP.CP932", SJIS},
    {"ja_JP.Windows-31J", SJIS},
    // Single-byte codesets.
    {"en_US.ASCII", ASCII},
    {"en_US.US-ASCII", ASCII},
    {"C.ANSI_X3.4-1968", ASCII},
    {"de_DE.ISO-8859-1", ASCII},
    {"de_DE.iso885915@euro", ASCII},
    {"pl_PL.CP1250", ASCII},
    {"ru_RU.KOI8-R", ASCII},
    {"uk_UA.KOI8-U", ASCII},
    // A modifier after the codeset is not part of it.
    {"sr_RS.UTF-8@latin", UTF8},
    // No codeset, or one that is not known: the built-in default.
    {"C", SJIS},
    {"POSIX", SJIS},
    {"ja_JP", SJIS},
    {"en_US.", SJIS},
    {"zh_CN.GB18030", SJIS},
    {"en_US.CP12501", SJIS},
    {"en_US.ISO-8859", SJIS},
    {"ko_KR.EUC-KR", SJIS},
};

TEST(LocaleCtypeKind, CodesetNamesGiveTheirSet) {
  for (const LocaleCase& c : locale_cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(locale_ctype_kind(c.locale), c.kind);
  }
  EXPECT_EQ(locale_ctype_kind(nullptr), SJIS);
}

TEST(SystemCtypeKind, FirstNonEmptyVariableDecides) {
  struct Setting {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    CtypeKind kind;
  };
  const Setting settings[] = {
      {nullptr, nullptr, nullptr, SJIS},
      {nullptr, nullptr, "ja_JP.UTF-8", UTF8},
      {nullptr, "ja_JP.eucJP", "ja_JP.UTF-8", EUC},
      {"C", "ja_JP.eucJP", "ja_JP.UTF-8", SJIS},  // C is set, so it decides
      {"", "", "en_US.ISO-8859-1", ASCII},        // empty values are passed over
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(testing::Message()
                 << (s.lc_all ? s.lc_all : "-") << " " << (s.lc_ctype ? s.lc_ctype : "-") << " "
                 << (s.lang ? s.lang : "-"));
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    const char* values[] = {s.lc_all, s.lc_ctype, s.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] == nullptr) {
        unsetenv(names[i]);
      } else {
        setenv(names[i], values[i], 1);
      }
    }
    EXPECT_EQ(system_ctype_kind(), s.kind);
  }
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  unsetenv("LANG");
}

}  // namespace
}  // namespace varn
