// The entry points: what regcomp sets up, what regexec writes and leaves alone, regerror's
// texts and truncation, regfree. Fatal paths run in a child process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/child_process.h"
#include "match_support.h"
#include "regex/regex_api.h"

namespace varn {
namespace {

using varn_test::Compiled;

// Each case compiles the same one-character pattern, so differences in the record come from cflags
// alone. The syntax bits are compared as a whole value, the pattern flags only in the two bits the
// table names.
TEST(ApiRegcomp, ChoosesSyntaxAndFlags) {
  struct SetupCase {
    const char* name;
    int cflags;
    SyntaxBits syntax;
    std::uint8_t flags;  // PF_NO_POSITIONS and PF_NEWLINE_IS_LINE_EDGE
  };
  const SetupCase cases[] = {
      {"basic", 0, SYNTAX_BASIC, 0},
      {"extended", REG_EXTENDED, SYNTAX_EXTENDED, 0},
      // Bit 6 (0x40) removed, bit 8 (0x100) added.
      {"extended under REG_NEWLINE", REG_EXTENDED | REG_NEWLINE, 0x0003B39C,
       PF_NEWLINE_IS_LINE_EDGE},
      {"basic under REG_NEWLINE", REG_NEWLINE, 0x00010386, PF_NEWLINE_IS_LINE_EDGE},
      {"REG_NOSUB", REG_NOSUB, SYNTAX_BASIC, PF_NO_POSITIONS},
      {"unknown bits ignored", 0x70, SYNTAX_BASIC, 0},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.name);
    Compiled re("a", c.cflags);
    // The record's fields are checked only after a successful compile, so a failure here ends the
    // test at once.
    ASSERT_EQ(re.code, REG_SUCCESS);
    EXPECT_EQ(re.buf.syntax_bits, c.syntax);
    // The mask drops the other bits of pattern_flags, which may be set or clear without failing a
    // case.
    EXPECT_EQ(re.buf.pattern_flags & (PF_NO_POSITIONS | PF_NEWLINE_IS_LINE_EDGE), c.flags);
    EXPECT_EQ(re.buf.case_fold_table, nullptr);
    EXPECT_EQ(re.buf.first_byte_map, nullptr);
  }
}

// The probes sit on both sides of each limit: '@' (0x40) is just below 'A' and '[' (0x5B) just
// above 'Z'. 0xC4 and 0xE4 differ by 0x20, as 'A' and 'a' do, so a fold by Latin-1 rules would
// turn the first into the second and fail.
TEST(ApiRegcomp, FoldTableTouchesOnlyTheAsciiCapitals) {
  Compiled re("a", REG_ICASE);
  ASSERT_EQ(re.code, REG_SUCCESS);
  ASSERT_NE(re.buf.case_fold_table, nullptr);
  const unsigned char* t = re.buf.case_fold_table;
  EXPECT_EQ(t['A'], 'a');
  EXPECT_EQ(t['Z'], 'z');
  EXPECT_EQ(t['a'], 'a');
  EXPECT_EQ(t['1'], '1');
  EXPECT_EQ(t['['], '[');
  EXPECT_EQ(t['@'], '@');
  EXPECT_EQ(t[0xC4], 0xC4);
  EXPECT_EQ(t[0xE4], 0xE4);
}

TEST(ApiRegcomp, ReportsCompilerCodes) {
  struct CodeCase {
    std::string pattern;
    int cflags;
    int code;
  };
  const CodeCase cases[] = {
      {"a\\)", 0, REG_EPAREN},  // the compiler's 16 reaches the caller as 8
      {"\\(a", 0, REG_EPAREN},
      {"a)", REG_EXTENDED, REG_SUCCESS},  // a lone ")" is literal in extended syntax
      {"\\(a\\)\\(b\\)", 0, REG_SUCCESS},
      {std::string(70000, '.'), 0, REG_ETOOBIG},  // one byte per "." passes 65500
  };
  for (const CodeCase& c : cases) {
    // The cut keeps the 70000-byte pattern from flooding the failure message.
    SCOPED_TRACE(c.pattern.substr(0, 20));
    Compiled re(c.pattern, c.cflags);
    EXPECT_EQ(re.code, c.code);
  }
  Compiled two("\\(a\\)\\(b\\)", 0);
  EXPECT_EQ(two.buf.re_nsub, 2u);
  char text[64];
  // The pattern argument may be null here, because the text is chosen by the code alone.
  regerror(REG_EPAREN, nullptr, text, sizeof text);
  EXPECT_STREQ(text, "Unmatched ( or \\(");
}

// Every entry is preset to a marker and then checked for change, so both a missing write and a
// write past nmatch show up.
TEST(ApiRegexec, PositionsWrittenOnlyWhenWantedAndMatched) {
  struct WriteCase {
    const char* name;
    const char* pattern;
    int cflags;
    const char* subject;
    std::size_t nmatch;
    int result;
    int written;  // entries written (the others keep -7)
  };
  const WriteCase cases[] = {
      {"nmatch 0", "a", 0, "a", 0, REG_SUCCESS, 0},
      {"REG_NOSUB", "\\(a\\)", REG_NOSUB, "a", 4, REG_SUCCESS, 0},
      {"REG_NOSUB without a match", "b", REG_NOSUB, "a", 4, REG_NOMATCH, 0},
      {"no match", "b", 0, "a", 4, REG_NOMATCH, 0},
      {"nmatch 1 writes only the match", "\\(a\\)", 0, "a", 1, REG_SUCCESS, 1},
      {"nmatch 3 of 4", "\\(a\\)", 0, "a", 3, REG_SUCCESS, 3},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Compiled re(c.pattern, c.cflags);
    ASSERT_EQ(re.code, REG_SUCCESS);
    regmatch_t pmatch[4];
    // -7 works as the marker because a written entry holds either an offset of 0 or more, or -1
    // for a group without a position.
    for (regmatch_t& m : pmatch) m = regmatch_t{-7, -7};
    EXPECT_EQ(regexec(&re.buf, c.subject, c.nmatch, c.nmatch == 0 ? nullptr : pmatch, 0), c.result);
    for (int i = 0; i < 4; ++i) {
      // Both sides are truth values: entry i must have changed exactly when i is below the
      // expected count. With nmatch 3, entries 0 to 2 change and entry 3 still holds -7.
      EXPECT_EQ(pmatch[i].rm_so != -7, i < c.written) << "entry " << i;
    }
    // Only the "nmatch 3 of 4" case gets here. Its pattern has one group, so entry 1 is 0 to 1,
    // while entry 2 has no group and must be set to -1, not left as it was.
    if (c.written >= 3) {
      EXPECT_EQ(pmatch[1].rm_so, 0);
      EXPECT_EQ(pmatch[1].rm_eo, 1);
      EXPECT_EQ(pmatch[2].rm_so, -1);  // beyond re_nsub
      EXPECT_EQ(pmatch[2].rm_eo, -1);
    }
  }
}

// The subject has no newline, so REG_NOTBOL and REG_NOTEOL take away the only places where "^" and
// "$" could match. The later call without them must match again, which shows that they do not
// outlast their call.
TEST(ApiRegexec, PerCallFlagsStayOffTheCallersRecord) {
  Compiled re("^a$", REG_NEWLINE);
  ASSERT_EQ(re.code, REG_SUCCESS);
  const std::uint8_t before = re.buf.pattern_flags;
  EXPECT_EQ(regexec(&re.buf, "a", 0, nullptr, REG_NOTBOL | REG_NOTEOL), REG_NOMATCH);
  EXPECT_EQ(re.buf.pattern_flags, before);
  EXPECT_EQ(regexec(&re.buf, "a", 0, nullptr, 0), REG_SUCCESS);
}

TEST(ApiRegerror, CopiesOrCutsTheMessage) {
  struct ErrorCase {
    int code;
    std::size_t size;      // errbuf_size
    const char* expected;  // buffer contents afterwards ("" with size 0: untouched "#")
    std::size_t result;
  };
  const ErrorCase cases[] = {
      {REG_NOMATCH, 5, "No m", 9},  // "No match" is 9 bytes with its NUL
      {REG_NOMATCH, 0, "#", 9},
      {REG_NOMATCH, 1, "", 9},
      {REG_NOMATCH, 8, "No matc", 9},
      {REG_NOMATCH, 9, "No match", 9},
      {REG_NOMATCH, 64, "No match", 9},
      {REG_SUCCESS, 64, "Success", 8},
      {REG_ESPACE, 64, "Memory exhausted", 17},
      {REG_ECLOSEPAREN, 64, "Unmatched ) or \\)", 18},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " into " + std::to_string(c.size));
    char buf[64];
    // The fill and the NUL at index 1 make an untouched buffer read as "#". That tells size 0,
    // where nothing is written, from size 1, where the lone NUL gives "".
    std::memset(buf, '#', sizeof buf);
    buf[1] = '\0';
    // The result is the size the whole message needs, whatever the buffer holds: size 5 stores "No
    // m" and a NUL but still returns 9.
    EXPECT_EQ(regerror(c.code, nullptr, buf, c.size), c.result);
    EXPECT_STREQ(buf, c.expected);
  }
}

TEST(ApiRegerror, CodeOutsideTheTableEndsTheRun) {
  // These are the nearest codes on either side of the valid ones, 0 to 16.
  for (int code : {-1, 17}) {
    SCOPED_TRACE(code);
    // regerror does not return for such a code but ends the process with status 4, so it must run
    // in a child for the test itself to go on.
    const varn_test::ChildResult r = varn_test::run_in_child([code] {
      char buf[8];
      regerror(code, nullptr, buf, sizeof buf);
    });
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("internal error: regular-expression error code " + std::to_string(code)),
              std::string::npos)
        << r.err;
  }
}

TEST(ApiRegfree, ReleasesAndEmptiesTheRecord) {
  PatternBuffer buf{};
  // REG_ICASE makes regcomp set up a fold table, so regfree has both a program and a table to
  // release.
  ASSERT_EQ(regcomp(&buf, "\\(a\\)*", REG_ICASE), REG_SUCCESS);
  regfree(&buf);
  EXPECT_EQ(buf.program, nullptr);
  EXPECT_EQ(buf.program_capacity, 0u);
  EXPECT_EQ(buf.program_length, 0u);
  EXPECT_EQ(buf.case_fold_table, nullptr);
  EXPECT_EQ(buf.first_byte_map, nullptr);
  EXPECT_EQ(buf.pattern_flags & PF_FIRST_BYTE_MAP_VALID, 0);
  regfree(&buf);  // a second release finds nothing to free
  EXPECT_EQ(buf.program, nullptr);
}

}  // namespace
}  // namespace varn
