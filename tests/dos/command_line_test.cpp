// Tests of the command-line rebuilding (dos/command_line.h): word splitting with quotes, escapes
// and double-byte characters, response files, wildcard words, the program path rules, the option
// word and the memory failure path.
#include "dos/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/child_process.h"
#include "dos/char_source.h"
#include "dos/cmdline_memory.h"
#include "dos/cmdline_options.h"
#include "dos/dos_context.h"
#include "dos/lead_bytes.h"
#include "dos_test_support.h"

namespace varn {
namespace {

using varn_test::ScratchDir;
using varn_test::SJIS_LEAD_RANGES;
using varn_test::take_words;
using Words = std::vector<std::string>;

// The option word after the program's start-up call.
constexpr std::uint32_t PROGRAM_OPTIONS = 0x00727315;

// Feeds short inputs to the command-line functions and compares the words, paths or characters
// that come back with literal expectations. The splitting and path tests set an option word and a
// lead-byte table in a DosContext before the call, because both change how the same text is read.
// Returned vectors go through take_words, which checks the null end and frees them. Tests that
// need files enter a ScratchDir first, so relative names and patterns meet only the files made
// there. Fatal paths run in a child process because they end it.
std::vector<std::string> split(DosContext& ctx, const std::string& text) {
  int count = -1;
  char** vector = nullptr;
  split_command_line(ctx, text.c_str(), &count, &vector);
  return take_words(vector, count);
}

struct SplitCase {
  const char* name;
  std::string tail;
  bool sjis;  // the system code page has the Shift_JIS lead bytes
  Words words;
};

// In the case of two backslashes and a quote, the first backslash stands before another backslash
// and is kept, while the second escapes the quote, which leaves one backslash and a quote. The
// letter a after 5C is spelled \x61 in one expectation because a hex escape would otherwise take
// the a as a further digit.
const SplitCase split_cases[] = {
    // Blanks and quotes.
    {"empty text gives no words", "", false, {}},
    {"blanks only give no words", " \t\r\n ", false, {}},
    {"leading, inner and trailing blanks", "  a  b\t c\r\n", false, {"a", "b", "c"}},
    {"blanks inside double quotes are kept", "a \"b c\" d", false, {"a", "b c", "d"}},
    {"apostrophes quote a double quote", "'x\"y'", false, {"x\"y"}},
    {"double quotes quote an apostrophe", "\"it's\"", false, {"it's"}},
    {"quotes join with the text around them", "a\"b c\"d", false, {"ab cd"}},
    {"an empty quoted word is a word", "\"\" x", false, {"", "x"}},
    {"unbalanced quote runs to the end", "a \"b  c", false, {"a", "b  c"}},
    {"quoted line feed is kept", "\"a\nb\"", false, {"a\nb"}},

    // Backslashes.
    {"backslash before a double quote outside quotes", "\\\"", false, {"\""}},
    {"backslash before an apostrophe inside quotes", "\"it\\'s\"", false, {"it's"}},
    {"backslash before a quote does not close it", "\"a\\\"b\"", false, {"a\"b"}},
    {"backslash before other bytes is kept", "a\\b", false, {"a\\b"}},
    {"backslash at the end is kept", "a\\", false, {"a\\"}},
    {"backslash before a blank is kept and the blank ends the word", "a\\ b", false, {"a\\", "b"}},
    {"two backslashes and a quote", "\\\\\"", false, {"\\\""}},

    // Bytes of the code page.
    {"byte FF is ordinary", "\xff x", false, {"\xff", "x"}},
    {"second byte backslash is literal", "\x95\x5c\"a b\"", true, {"\x95\x5c\x61 b"}},
    {"without lead bytes the same backslash escapes", "\x95\x5c\"a b\"", false, {"\x95\"a", "b"}},
    {"second byte apostrophe opens nothing", "\x81'a b", true, {"\x81'a", "b"}},
    {"lead byte at the very end", "a\x81", true, {"a\x81"}},
};

TEST(SplitCommandLine, SplitsWordsWithQuotesEscapesAndDoubleBytes) {
  DosContext ctx;
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  for (const SplitCase& c : split_cases) {
    SCOPED_TRACE(c.name);
    // The table is rebuilt for each case. If the one from a Shift_JIS case stayed, 95 5C would
    // remain a single character in the following case, which expects the backslash to escape the
    // quote.
    build_dos_lead_bytes(ctx, c.sjis ? SJIS_LEAD_RANGES : nullptr);
    EXPECT_EQ(split(ctx, c.tail), c.words);
  }
}

struct ResponseCase {
  const char* name;
  std::string tail;
  Words words;
};

TEST(SplitCommandLine, InsertsResponseFiles) {
  DosContext ctx;
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  build_dos_lead_bytes(ctx, nullptr);
  ScratchDir tree(ScratchDir::ENTER);
  tree.write("list", "one two\nthree\n");
  tree.write("outer", "a @inner d\n");
  tree.write("inner", "b c\n");
  // Without a final line feed the word "two" is still open when the file ends. The blank after the
  // @ word is already used up by then, so the text that follows joins it as "twotail".
  tree.write("open-end", "one two");
  // The length is given because a string built from the bare literal would stop at the zero byte.
  // The six bytes are a, 0, b, blank, c and line feed.
  tree.write("zero", std::string("a\0b c\n", 6));
  tree.write("quoted", "\"x\ny\" 'p q'\n");
  // The same pattern stands here bare and quoted: the bare one becomes one.c and two.c, the quoted
  // one stays *.c.
  tree.write("wild", "*.c\n\"*.c\"\n");
  tree.write("one.c");
  tree.write("two.c");
  tree.write("sub/");
  const ResponseCase cases[] = {
      {"words of the file replace the word", "x @list y", {"x", "one", "two", "three", "y"}},
      {"nested response files", "@outer", {"a", "b", "c", "d"}},
      {"missing file: the word stays", "@missing", {"@missing"}},
      {"a lone @ stays", "@", {"@"}},
      {"a directory is no response file", "@sub", {"@sub"}},
      {"@ inside a word is ordinary", "x@list", {"x@list"}},
      {"quotes around the name are removed", "@\"list\"", {"one", "two", "three"}},
      {"last word without line feed runs on", "@open-end tail", {"one", "twotail"}},
      {"zero byte is dropped", "@zero", {"ab", "c"}},
      {"quotes inside a response file", "@quoted", {"x\ny", "p q"}},
      {"wildcards in a response file are expanded", "@wild", {"one.c", "two.c", "*.c"}},
  };
  for (const ResponseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(split(ctx, c.tail), c.words);
  }
  // Without OPT_RESPONSE_FILES the word is an ordinary argument.
  cmdline_options_set(ctx, PROGRAM_OPTIONS & ~OPT_RESPONSE_FILES);
  // The file "list" still exists here, so only the cleared option bit can explain why the word is
  // left alone.
  EXPECT_EQ(split(ctx, "@list"), Words({"@list"}));
}

TEST(SplitCommandLine, KeepsMoreThan128Words) {
  DosContext ctx;
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  build_dos_lead_bytes(ctx, nullptr);
  ScratchDir tree(ScratchDir::ENTER);
  std::string file;
  std::string tail;
  Words want;
  for (int i = 0; i < 300; ++i) {
    // Words whose number divides by 7 end in a line feed and the others in a blank, so both
    // separators occur. The last one, f299, gets a blank, which keeps it from running on into t0.
    file += "f" + std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
    want.push_back("f" + std::to_string(i));
  }
  tree.write("many", file);
  for (int i = 0; i < 200; ++i) {
    tail += "t" + std::to_string(i) + " ";
    want.push_back("t" + std::to_string(i));
  }
  // The 300 words of the file come before the 200 typed ones, so the vector must grow past 128
  // entries inside the response file and keep its order to 500.
  EXPECT_EQ(split(ctx, "@many " + tail), want);
  // A single word longer than the 256-byte word buffer.
  std::string long_word(1000, 'w');
  EXPECT_EQ(split(ctx, long_word), Words({long_word}));
}

TEST(SplitCommandLine, ExpandsOnlyUnquotedWildcards) {
  DosContext ctx;
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  build_dos_lead_bytes(ctx, nullptr);
  ScratchDir tree(ScratchDir::ENTER);
  tree.write("one.c");
  tree.write("two.c");
  tree.write("other.txt");
  tree.write("\x81x");
  // A quoted star alone starts no expansion, but one unquoted wildcard makes the whole word a
  // pattern: "o"*.* acts as o*.*, which fits one.c and other.txt and leaves out two.c.
  const ResponseCase cases[] = {
      {"unquoted pattern", "*.c", {"one.c", "two.c"}},
      {"quoted pattern", "\"*.c\"", {"*.c"}},
      {"quoted star alone", "'*'.c", {"*.c"}},
      {"quoted and unquoted parts expand as a whole", "\"o\"*.*", {"one.c", "other.txt"}},
      {"no match keeps the word", "*.h", {"*.h"}},
      {"byte 81 is a single character without lead bytes", "\x81[x]", {"\x81x"}},
  };
  for (const ResponseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(split(ctx, c.tail), c.words);
  }
  // With the Shift_JIS lead bytes, 81 5B is one character: no bracket, no expansion.
  build_dos_lead_bytes(ctx, SJIS_LEAD_RANGES);
  // The file named 81 78 is still there, so a word that comes back as typed shows that no bracket
  // was seen.
  EXPECT_EQ(split(ctx, "\x81[x]"), Words({"\x81[x]"}));
}

struct PathCase {
  const char* path;
  std::uint32_t options;
  bool sjis;
  const char* want;
};

// The rows with a single option show each rule alone; with PROGRAM_OPTIONS all three work
// together. Only the last dot of the last path part can start an extension: A.B.C loses just .C,
// and dir.d/varn loses nothing because its dot lies before the separator.
const PathCase path_cases[] = {
    {"C:\\BIN\\VARN.EXE", PROGRAM_OPTIONS, false, "c:/bin/varn"},
    {"/usr/local/bin/varn", PROGRAM_OPTIONS, false, "/usr/local/bin/varn"},
    {"build/release/varn.sh", PROGRAM_OPTIONS, false, "build/release/varn"},
    {"./varn", PROGRAM_OPTIONS, false, "./varn"},
    {"dir.d/varn", PROGRAM_OPTIONS, false, "dir.d/varn"},
    {"A.B.C", PROGRAM_OPTIONS, false, "a.b"},
    {".varn", PROGRAM_OPTIONS, false, ".varn"},  // a dot at position 0 is no extension
    {"varn.", PROGRAM_OPTIONS, false, "varn."},  // a final dot is no extension
    {"C:\\BIN\\VARN.EXE", 0, false, "C:\\BIN\\VARN.EXE"},
    {"C:\\BIN\\VARN.EXE", OPT_LOWER_PROGRAM, false, "c:\\bin\\varn.exe"},
    {"C:\\BIN\\VARN.EXE", OPT_SLASH_PROGRAM, false, "C:/BIN/VARN.EXE"},
    {"C:\\BIN\\VARN.EXE", OPT_STRIP_EXTENSION, false, "C:\\BIN\\VARN"},
    // 81 5C is one double-byte character: not a separator and copied unchanged.
    {"\x81\x5cX.EXE", PROGRAM_OPTIONS, true, "\x81\x5cx"},
    {"\x81\x5cX.EXE", PROGRAM_OPTIONS, false, "\x81/x"},
};

TEST(ProgramPath, FollowsTheLowerSlashAndExtensionRules) {
  DosContext ctx;
  for (const PathCase& c : path_cases) {
    SCOPED_TRACE(c.path);
    cmdline_options_set(ctx, c.options);
    build_dos_lead_bytes(ctx, c.sjis ? SJIS_LEAD_RANGES : nullptr);
    char* got = program_path_from(ctx, c.path);
    EXPECT_STREQ(got, c.want);
    // The path is allocated for the caller, so each round frees its own after the comparison.
    cmdline_free(got);
  }
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
}

// Calls build_arguments as a main function would, with a count and a null-ended vector that the
// call replaces. The strings are taken by value so that their bytes are writable and outlive the
// call. The replacement must be allocated memory, since take_words frees the vector and each word.
// An empty `args` gives count 0 and a vector holding only the null.
std::vector<std::string> build(DosContext& ctx, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int count = static_cast<int>(args.size());
  char** vector = argv.data();
  build_arguments(ctx, &count, &vector);
  return take_words(vector, count);
}

TEST(BuildArguments, KeepsDeliveredWordsAndInsertsResponseFiles) {
  DosContext ctx;
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  build_dos_lead_bytes(ctx, nullptr);
  // Removed so that a value inherited from the environment of the test run cannot take part.
  unsetenv("CMDLINE");
  ScratchDir tree(ScratchDir::ENTER);
  tree.write("one.c");
  tree.write("list", "-n \"s/a b/c/\"\n");
  tree.write("wild", "*.c\n");
  // Words arrive split and expanded by the shell: a pattern or a quote stays exactly as given.
  EXPECT_EQ(build(ctx, {"/X/VARN.EXE", "s/a*/b/", "*.c", "'q'", "a\\\"b", "@missing"}),
            Words({"/x/varn", "s/a*/b/", "*.c", "'q'", "a\\\"b", "@missing"}));
  // Quotes in a response file group and vanish, so the file gives the two words -n and s/a b/c/,
  // unlike the delivered 'q' above, which keeps its quotes.
  EXPECT_EQ(build(ctx, {"varn", "@list", "in"}), Words({"varn", "-n", "s/a b/c/", "in"}));
  // A response file's words follow the splitting rules, wildcards included.
  EXPECT_EQ(build(ctx, {"varn", "@wild"}), Words({"varn", "one.c"}));
  // Without even a program name, "varn" stands in.
  EXPECT_EQ(build(ctx, {}), Words({"varn"}));
}

TEST(BuildArguments, TakesCmdlineOnlyWhenSwitchedOnAndNotVetoed) {
  DosContext ctx;
  build_dos_lead_bytes(ctx, nullptr);
  setenv("CMDLINE", "prog a 'b c'", 1);
  unsetenv("NOCMDLINE");
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  // CMDLINE is set at this point, but the option bit is clear, so the delivered words stand.
  EXPECT_EQ(build(ctx, {"varn", "x"}), Words({"varn", "x"}));
  cmdline_options_set(ctx, PROGRAM_OPTIONS | OPT_CMDLINE_VAR);
  // The variable replaces the whole vector: its first word, prog, takes the place of the program
  // name and x is gone.
  EXPECT_EQ(build(ctx, {"varn", "x"}), Words({"prog", "a", "b c"}));
  // An empty value is enough for the veto; what counts is that the variable exists.
  setenv("NOCMDLINE", "", 1);
  EXPECT_EQ(build(ctx, {"varn", "x"}), Words({"varn", "x"}));
  // The environment belongs to the whole process, so both variables are removed before later tests
  // run.
  unsetenv("NOCMDLINE");
  unsetenv("CMDLINE");
}

TEST(CharSource, ReadsTopFrameFirstAndContinuesBelowAtItsEnd) {
  DosContext ctx;
  // A stream frame above a text frame: its bytes (0 and FF included) come first, then the text.
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  std::fputs("x", stream);
  std::fputc(0, stream);
  std::fputc(0xFF, stream);
  // A stream needs repositioning between writing and reading, and reading has to start at the
  // first byte.
  std::rewind(stream);
  push_source_text(ctx, "ab");
  // Pushed last, so it lies on top and is read before "ab".
  push_source_stream(ctx, stream);
  EXPECT_TRUE(sources_left(ctx));
  EXPECT_EQ(next_source_char(ctx), 'x');
  // The character pushed back differs from the one just read, which shows that it is stored and
  // returned itself, not found again by stepping back in the stream.
  push_back_char(ctx, 'q');
  EXPECT_EQ(next_source_char(ctx), 'q');
  EXPECT_EQ(next_source_char(ctx), 0);
  // FF must come back as 255, so that it stays distinct from -1, the value for the end of all
  // sources.
  EXPECT_EQ(next_source_char(ctx), 0xFF);
  EXPECT_EQ(next_source_char(ctx), 'a');  // the stream is closed and popped at its end
  EXPECT_EQ(next_source_char(ctx), 'b');
  EXPECT_EQ(next_source_char(ctx), -1);
  EXPECT_FALSE(sources_left(ctx));
  EXPECT_EQ(next_source_char(ctx), -1);
}

TEST(CmdlineOptions, ModifySetsMaskedBitsAndReturnsTheOldWord) {
  DosContext ctx;
  cmdline_options_set(ctx, CMDLINE_OPTIONS_DEFAULT);
  EXPECT_EQ(ctx.options, 0x00707215u);
  // Mask and value are equal here, so both bits are switched on: 00707215 becomes 00727315, while
  // the call returns the word from before.
  EXPECT_EQ(cmdline_options_modify(ctx, 0x00020100, 0x00020100), 0x00707215u);
  EXPECT_EQ(ctx.options, PROGRAM_OPTIONS);
  // The value 17 differs from the present low byte 15 in one bit, so the word becomes 00727317 and
  // the bits above stay.
  EXPECT_EQ(cmdline_options_modify(ctx, OPT_SEARCH_ATTRIBUTES, 0x17), PROGRAM_OPTIONS);
  EXPECT_EQ(ctx.options, 0x00727317u);
  EXPECT_EQ(cmdline_options_set(ctx, PROGRAM_OPTIONS), 0x00727317u);
}

TEST(LeadBytes, RangesAreInclusiveAndReversedPairsIgnored) {
  DosContext ctx;
  // The pairs are 81-83, the reversed F0-E0, the single byte FC-FC and the closing zero pair.
  const unsigned char ranges[] = {0x81, 0x83, 0xF0, 0xE0, 0xFC, 0xFC, 0, 0};
  build_dos_lead_bytes(ctx, ranges);
  struct Row {
    unsigned byte;
    bool lead;
  };
  // Both ends of 81-83 and their outer neighbours are tried. Byte 00 must stay false, because the
  // zero pair ends the list and is not a range itself.
  for (Row r : {Row{0x80, false}, Row{0x81, true}, Row{0x83, true}, Row{0x84, false},
                Row{0xE0, false}, Row{0xF0, false}, Row{0xFC, true}, Row{0x00, false}}) {
    SCOPED_TRACE(r.byte);
    EXPECT_EQ(ctx.lead_bytes[r.byte], r.lead);
  }
  // A null table clears the marks of the earlier one, so a context can be reused.
  build_dos_lead_bytes(ctx, nullptr);
  EXPECT_FALSE(ctx.lead_bytes[0x81]);
}

TEST(CmdlineFatal, WritesXargsMessageAndEndsWithStatusOne) {
  // The child would exit with status 0 if the call returned, so status 1 shows that the call
  // itself ended the run.
  varn_test::ChildResult r = varn_test::run_in_child([] { cmdline_fatal(FK_CMDLINE_NO_MEMORY); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "xargs: not enought memory.\r\n");
}

#if !defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator reports an impossible size itself instead of failing the call.
TEST(CmdlineAlloc, ExhaustedHeapEndsTheRunWithTheXargsMessage) {
  // Half of the largest size is more than an allocator can supply, so the failure path is reached
  // without using up real memory.
  varn_test::ChildResult r = varn_test::run_in_child([] { cmdline_alloc(SIZE_MAX / 2); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "xargs: not enought memory.\r\n");
}
#endif

}  // namespace
}  // namespace varn
