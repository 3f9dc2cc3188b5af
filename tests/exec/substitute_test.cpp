// Tests of `s` through the real compiler and executor: flags, occurrences, empty matches, the
// replacement escapes, word edges after earlier matches, multi-byte safety and long lines.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "exec/input_stream.h"
#include "script_runner.h"
#include "support/run_settings.h"

namespace varn {
namespace {

struct SubstCase {
  const char* name;
  const char* script;
  std::string input;
  std::string out;
  CtypeKind ctype = ASCII;
};

void check_substitutions(const std::vector<SubstCase>& cases) {
  for (const SubstCase& c : cases) {
    SCOPED_TRACE(c.name);
    varn_test::EditRun run;
    run.scripts = {c.script};
    run.stdin_text = c.input;
    run.ctype = c.ctype;
    varn_test::EditResult r = varn_test::run_edit(run);
    EXPECT_EQ(r.child.out, c.out);
    EXPECT_EQ(r.child.err, "");
    EXPECT_EQ(r.child.status, 0);
  }
}

TEST(Substitute, OccurrencesAndGlobal) {
  check_substitutions({
      {"no match changes nothing", "s/a/b/", "xyz\n", "xyz\n"},
      {"first match only", "s/a/b/", "aaa\n", "baa\n"},
      {"second match", "s/a/b/2", "aaa\n", "aba\n"},
      {"second and later", "s/a/b/2g", "aaa\n", "abb\n"},
      {"all matches", "s/a/b/g", "aaa\n", "bbb\n"},
      {"occurrence beyond the matches", "s/a/b/4", "aaa\n", "aaa\n"},
      {"^ only at the start under g", "s/^a/X/g", "aaa\n", "Xaa\n"},
      {"$ under g", "s/a$/X/g", "aaa\n", "aaX\n"},
      {"longest match at the leftmost position", "s/a*b/X/g", "caabab\n", "cXX\n"},
      {"last line without newline keeps it so", "s/b/B/", "ab", "aB"},
  });
}

TEST(Substitute, EmptyMatches) {
  check_substitutions({
      {"x* everywhere", "s/x*/-/g", "abc\n", "-a-b-c-\n"},
      {"an empty match may follow a match", "s/b*/x/g", "abc\n", "xaxxcx\n"},
      {"after a longer run", "s/a*/x/g", "baaac\n", "xbxxcx\n"},
      {"empty pattern space", "s/x*/-/g", "\n", "-\n"},
      {"second empty match", "s/x*/-/2", "abc\n", "a-bc\n"},
      {"empty match at the end is the fourth", "s/x*/-/4", "abc\n", "abc-\n"},
      {"skipping a non-empty match", "s/b*/x/3", "abc\n", "abxc\n"},
      {"second of b*", "s/b*/x/2", "abc\n", "axc\n"},
  });
}

// Former bugs.
TEST(Substitute, FormerBugs) {
  check_substitutions({
      // The empty match at the end was counted again on every search, so any occurrence number
      // past the last match replaced it there.
      {"an occurrence past the last empty match changes nothing", "s/x*/-/5", "abc\n", "abc\n"},
      {"an occurrence past the only empty match", "s/x*/-/2", "\n", "\n"},
  });
}

TEST(Substitute, ReplacementEscapes) {
  check_substitutions({
      {"groups swapped", "s/\\(a\\)\\(b\\)/\\2\\1/", "ab\n", "ba\n"},
      {"a group that does not exist gives nothing", "s/\\(a\\)\\(b\\)/[\\3]/", "ab\n", "[]\n"},
      {"& and \\0 are the whole match", "s/b/[&\\0]/", "abc\n", "a[bb]c\n"},
      {"\\n is a newline", "s/a/\\n/", "cat\n", "c\nt\n"},
      {"backslash and real newline", "s/a/x\\\ny/", "cat\n", "cx\nyt\n"},
      {"\\& is a literal &", "s/a/\\&/", "cat\n", "c&t\n"},
      {"\\\\ is one backslash", "s/a/\\\\/", "cat\n", "c\\t\n"},
      {"a group that took no part gives nothing", "s/\\(x\\)*b/[\\1]/", "abc\n", "a[]c\n"},
      {"group of an empty match", "s/\\(b*\\)c/<\\1>/", "ac\n", "a<>\n"},
  });
}

// \U \L \u \l \E change the case of ASCII letters in the text after them, literal text and
// registers alike; a multi-byte character is copied whole and unchanged.
TEST(Substitute, CaseConversion) {
  check_substitutions({
      {"\\U the rest", "s/\\(.*\\)/\\U\\1/", "abc\n", "ABC\n"},
      {"\\L the rest", "s/.*/\\L&/", "AbC\n", "abc\n"},
      {"\\E ends \\U", "s/\\(a\\)\\(b\\)/\\U\\1\\E\\2x/", "ab\n", "Abx\n"},
      {"\\U applies to literal text", "s/a/\\Ux&y/", "a\n", "XAY\n"},
      {"\\L after \\U replaces it", "s/.*/\\Uab\\Lcd&/", "EF\n", "ABcdef\n"},
      {"\\u the next character only", "s/\\w\\+/\\u&/g", "foo bar\n", "Foo Bar\n"},
      {"\\l the next character only", "s/.*/\\l&/", "ABC\n", "aBC\n"},
      {"\\u before \\L", "s/.*/\\u\\L&/", "hELLO\n", "Hello\n"},
      {"\\l inside \\U", "s/.*/\\U\\l&/", "abc\n", "aBC\n"},
      {"\\u over an empty group waits for a character", "s/\\(x*\\)\\(b\\)/\\u\\1\\2/", "b\n",
       "B\n"},
      {"digits and signs unchanged", "s/.*/\\U&/", "a1-b_\n", "A1-B_\n"},
      {"a trailing byte that is a letter stays", "s/.*/\\U&/", "\x83\x61z\n", "\x83\x61Z\n", SJIS},
      {"\\u taken up by a multi-byte character", "s/.*/\\u&/", "\x83\x61z\n", "\x83\x61z\n", SJIS},
      {"a 0x5C trailing byte is no escape", "s/\\(.*\\)/\\U\\1/", "abc\x95\x5c\n", "ABC\x95\x5c\n",
       SJIS},
      // Former bug: every cased copy grew the buffer, doubling it at each match.
      {"\\U at every match of a long line", "s/./\\U&/g", std::string(300, 'a') + "\n",
       std::string(300, 'A') + "\n"},
      {"UTF8 letters outside ASCII stay", "s/.*/\\U&/",
       "stra\xc3\x9f"
       "e\n",
       "STRA\xc3\x9f"
       "E\n",
       UTF8},
  });
}

// Under posix_mode the escapes read as the letters they are, in the replacement and the pattern.
TEST(Substitute, PosixModeReadsTheLetters) {
  varn::posix_mode = true;  // inherited by the child that compiles and runs
  check_substitutions({
      {"case escapes are letters", "s/a/\\U&\\E/", "a\n", "UaE\n"},
      {"\\t and \\n are letters", "s/a/\\t\\n/", "a\n", "tn\n"},
      {"\\x26 is x26", "s/\\x61/\\x26/", "x61\n", "x26\n"},
  });
  varn::posix_mode = false;
}

// Later searches see the whole pattern space: word edges and the buffer start are judged by the
// real neighbouring bytes.
TEST(Substitute, LaterSearchesSeeTheirContext) {
  check_substitutions({
      {"word start", "s/\\<./X/g", "ab cd\n", "Xb Xd\n"},
      {"buffer start", "s/\\`a/X/g", "aaa\n", "Xaa\n"},
      {"word end", "s/.\\>/X/g", "ab cd\n", "aX cX\n"},
  });
}

TEST(Substitute, MultiByteSafety) {
  check_substitutions({
      // 81 5C: the second byte equals a backslash; 81 26 ... 83 26 would be '&' (not valid SJIS
      // but a lead byte takes one trailing byte whatever it is).
      {"a trailing byte equal to a backslash in the text", "s/a/b/g",
       "\x81\x5c"
       "a\x81\x5c\n",
       "\x81\x5c"
       "b\x81\x5c\n",
       SJIS},
      {"a trailing byte equal to a backslash in the replacement", "s/a/\x81\x5c/", "cat\n",
       "c\x81\x5ct\n", SJIS},
      {"a trailing byte equal to & in the replacement", "s/a/\x81&/", "cat\n", "c\x81&t\n", SJIS},
      {"an empty match never splits an SJIS character", "s/x*/-/g",
       "\x82\xa0"
       "a\n",
       "-\x82\xa0-a-\n", SJIS},
      {"an empty match never splits a UTF8 character", "s/x*/-/g", "\xc3\xa9\n", "-\xc3\xa9-\n",
       UTF8},
      {"backslash before a two-byte character gives it whole", "s/a/\\\x82\xa0/", "cat\n",
       "c\x82\xa0t\n", SJIS},
      {"one-byte katakana is a character", "s/\xb1/k/g", "\xb1\x82\xb1\n", "k\x82\xb1\n", SJIS},
  });
}

// A two-byte character that straddles the read blocks is still one character.
TEST(Substitute, CharacterAcrossReadBlocks) {
  const std::string before(READ_BLOCK_SIZE - 1, 'a');
  check_substitutions({
      {"the character is found whole", "s/\x82\xa0/X/", before + "\x82\xa0\n", before + "X\n",
       SJIS},
      // A0 alone is a one-byte katakana: a search inside the character would match its trail byte.
      {"no search starts inside it", "s/\xa0*$/-/", before + "\x82\xa0\n", before + "\x82\xa0-\n",
       SJIS},
  });
}

TEST(Substitute, FlagsWriteAndPrint) {
  varn_test::EditRun run;
  run.scripts = {"s/a/A/gpw DIR/o", "s/q/Q/pw DIR/o2"};
  run.stdin_text = "xay\nzzz\n";
  run.quiet = true;
  varn_test::EditResult r = varn_test::run_edit(run, {"o", "o2"});
  EXPECT_EQ(r.child.out, "xAy\n");
  EXPECT_EQ(r.child.status, 0);
  // The file of a substitution that never happened exists and is empty.
  std::vector<std::pair<std::string, std::string>> files = {{"o", "xAy\n"}, {"o2", ""}};
  EXPECT_EQ(r.files, files);
}

// A 10 MB line is read, substituted and written whole.
TEST(Substitute, TenMegabyteLine) {
  std::string line(10 * 1024 * 1024, 'a');
  for (std::size_t pos = 7; pos < line.size(); pos += 100003) line[pos] = 'b';
  std::string expected = line;
  for (char& ch : expected) {
    if (ch == 'b') ch = 'X';
  }
  varn_test::EditRun run;
  run.scripts = {"s/b/X/g"};
  run.stdin_text = line + "\nend\n";
  varn_test::EditResult r = varn_test::run_edit(run);
  EXPECT_EQ(r.child.status, 0);
  EXPECT_EQ(r.child.out.size(), expected.size() + 5);
  EXPECT_TRUE(r.child.out == expected + "\nend\n");
}

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer reserves more address space than any limit
// A matcher that cannot get working storage ends the run; it never passes for "no match".
// The address space is limited to what the run already uses plus 40 MB, while "a*a" over 8 MB of
// 'a' keeps one failure-stack entry per byte.
TEST(Substitute, MatcherOutOfMemoryEndsTheRun) {
  // A loop over a group keeps one failure point per pass: gigabytes for 8 MiB of a's.
  const char* const scripts[] = {"s/\\(a\\)*a/X/", "/\\(a\\)*a/d"};  // substitution, address
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    varn_test::EditRun run;
    run.scripts = {script};
    run.stdin_text = std::string(8 * 1024 * 1024, 'a') + "\n";
    run.before_run = [](varn::CommandBlock&) {
      std::FILE* statm = std::fopen("/proc/self/statm", "r");
      unsigned long pages = 0;
      if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) std::_Exit(99);
      std::fclose(statm);
      rlim_t limit =
          static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (40u << 20);
      rlimit r{limit, limit};
      if (setrlimit(RLIMIT_AS, &r) != 0) std::_Exit(99);
    };
    varn_test::EditResult r = varn_test::run_edit(run);
    EXPECT_EQ(r.child.status, 4);
    EXPECT_EQ(r.child.out, "");
    EXPECT_EQ(r.child.err, "varn: Memory exhausted\n");
  }
}
#endif

}  // namespace
}  // namespace varn
