// `s` asks the engine only for the registers its replacement reads: the whole match must not
// depend on how many registers are asked for. Checked here over patterns with groups, back
// references, alternatives and loops, from every start offset, as the search loop of `s` calls it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "charset/ctype.h"
#include "common/ctype_guard.h"
#include "regex/regex_api.h"

namespace varn {
namespace {

TEST(SubstituteRegisters, WholeMatchDoesNotDependOnTheRegistersAskedFor) {
  const char* const patterns[] = {
      "\\(a*\\)*b",       "\\(a\\|ab\\)\\(c\\|bcd\\)", "^\\(.*\\),\\(.*\\)$", "\\(.*\\)\n\\1",
      "\\(a*\\)\\1b",     "\\([a-z]*\\) \\([a-z]*\\)", "\\(b\\|a*\\)*c",      "x*",
      "\\(\\(a\\)b\\)*c", "\\(a\\{1,2\\}\\)\\{2\\}",   "[0-9][0-9]*",         "a\\|ab\\|abc",
  };
  const char alphabet[] = {'a', 'b', 'c', ' ', ',', '\n', '1'};
  std::mt19937 rng(11);
  const varn_test::CtypeGuard guard(SJIS);
  std::size_t compared = 0;
  for (const char* pattern : patterns) {
    SCOPED_TRACE(pattern);
    PatternBuffer re;
    ASSERT_EQ(regcomp(&re, pattern, 0), REG_SUCCESS);
    for (int round = 0; round < 300; ++round) {
      std::string text(rng() % 24, 'a');
      for (char& c : text) c = alphabet[rng() % sizeof alphabet];
      for (std::size_t start = 0; start <= text.size(); ++start) {
        for (int flags : {0, REG_NOTBOL}) {
          regmatch_t all[10];
          regmatch_t few[2];
          const int rc_all = regexec_at(&re, text.data(), text.size(), start, 10, all, flags);
          for (std::size_t wanted : {1u, 2u}) {
            const int rc = regexec_at(&re, text.data(), text.size(), start, wanted, few, flags);
            ASSERT_EQ(rc, rc_all) << "text \"" << text << "\" start " << start;
            if (rc != REG_SUCCESS) continue;
            ASSERT_EQ(few[0].rm_so, all[0].rm_so) << "text \"" << text << "\" start " << start;
            ASSERT_EQ(few[0].rm_eo, all[0].rm_eo) << "text \"" << text << "\" start " << start;
            if (wanted == 2) {
              ASSERT_EQ(few[1].rm_so, all[1].rm_so) << "text \"" << text << "\"";
              ASSERT_EQ(few[1].rm_eo, all[1].rm_eo) << "text \"" << text << "\"";
            }
            compared += 1;
          }
        }
      }
    }
    regfree(&re);
  }
  EXPECT_GT(compared, 10000u);
}

}  // namespace
}  // namespace varn
