// The compiled program as the executor sees it: scripts in, a dump of blocks, addresses and
// arguments out (format in script_test_support.h), plus the file list, the regular expressions'
// texts (checked by matching), the "#n" rule and the w files on disk.
#include <gtest/gtest.h>

#include <string>

#include "common/child_process.h"
#include "regex/regex_api.h"
#include "script/script_compiler.h"
#include "script_test_support.h"
#include "support/checked_memory.h"
#include "support/fault_injection.h"
#include "support/run_settings.h"

namespace varn_test {
namespace {

const Settings SJIS_SET = {varn::SJIS, false, false};
const Settings UTF8_SET = {varn::UTF8, false, false};
const Settings POSIX_SET = {varn::SJIS, false, false, true};
const Settings EXTENDED = {varn::SJIS, true, false};

struct StructureCase {
  const char* name;
  Chunks chunks;
  Settings settings;
  const char* dump;
  const char* files;  // dump_file_list() after the compilation
};

const StructureCase structure_cases[] = {
    // Blocks: nesting, resume indexes (a wrong one would show " BAD"), blocks across chunks.
    {"nested blocks",
     {"e:1{/x/{p;};p;}\n$p"},
     {},
     "0: 1{ top.0\n"
     "  0: reN{ top.0.0\n"
     "    0: p\n"
     "    1: }\n"
     "  1: p\n"
     "  2: }\n"
     "1: $p\n",
     ""},
    {"block after commands",
     {"e:p;p;{p;};p"},
     {},
     "0: p\n1: p\n2: { top.2\n  0: p\n  1: }\n3: p\n",
     ""},
    {"block across -e", {"e:1{", "e:p", "e:}"}, {}, "0: 1{ top.0\n  0: p\n  1: }\n", ""},
    {"}; } closes two blocks",
     {"e:{{p;};}"},
     {},
     "0: { top.0\n  0: { top.0.0\n    0: p\n    1: }\n  1: }\n",
     ""},

    // Addresses: a step of 0 is the single line; blanks around '~', ',' and '!'.
    {"line, step, last, range",
     {"e:5~0p;0~3p;2 ~ 3 p;$p;1,$p;0p;10 , 20 !p"},
     {},
     "0: 5p\n1: 0~3p\n2: 2~3p\n3: $p\n4: 1,$p\n5: 0p\n6: 10,20!p\n",
     ""},
    {"number wraps at 32 bits", {"e:4294967297p"}, {}, "0: 1p\n", ""},
    {"regex addresses",
     {"e:/x/Ip;\\%x%p;/x/ I p;/a/,/b/!p"},
     {},
     "0: reINp\n1: reNp\n2: reINp\n3: reN,reN!p\n",
     ""},
    {"extended syntax", {"e:/x/p;s/a/b/"}, EXTENDED, "0: reNEp\n1: s reE 'b'\n", ""},
    // An empty regex takes the flags of its own use: sub-matches for s, I afresh.
    {"empty regex reuses previous",
     {"e:/abc/p;s//X/;//Ip"},
     {},
     "0: reNp\n1: s re 'X'\n2: reINp\n",
     ""},

    // Labels: the last definition wins; a label ends at a blank, ';', '}' or a newline.
    {"last definition wins", {"e::a;b a;:a;b"}, {}, "0: :\n1: b ->top:2\n2: :\n3: b ->end\n", ""},
    {"last of each name among several",
     {"e::b;:a;:c;:a;:b;b a;b b;b c"},
     {},
     "0: :\n1: :\n2: :\n3: :\n4: :\n5: b ->top:3\n6: b ->top:4\n7: b ->top:2\n",
     ""},
    {"a name that begins another",
     {"e::ab;:a;:abc;b a;b ab;b abc"},
     {},
     "0: :\n1: :\n2: :\n3: b ->top:1\n4: b ->top:0\n5: b ->top:2\n",
     ""},
    {"bare b goes to an empty label", {"e::\nb"}, {}, "0: :\n1: b ->top:0\n", ""},
    {"label ends at blank", {"e:: a b\nb a"}, {}, "0: :\n1: b ->end\n2: b ->top:0\n", ""},
    {"label ends at ;", {"e::a;p;b a"}, {}, "0: :\n1: p\n2: b ->top:0\n", ""},
    {"branch right before }",
     {"e:{:x\nb x}"},
     {},
     "0: { top.0\n  0: :\n  1: b ->top.0:0\n  2: }\n",
     ""},
    {"branch into a block",
     {"e:b x;t;{:x\n}"},
     {},
     "0: b ->top.2:0\n1: t ->end\n2: { top.2\n  0: :\n  1: }\n",
     ""},
    {"labels across chunks", {"e:b end", "f:p\n:end\n"}, {}, "0: b ->top:2\n1: p\n2: :\n", ""},

    // Comments use a slot without keeping it; the reused slot starts clean (no '!').
    {"comments", {"e:p;# c\n!# c\np"}, {}, "0: p\n1: p\n", ""},

    // Texts of a, i and c.
    {"a continued by backslash-newline",
     {"e:a\\\ntext\\\nmore"},
     {},
     "0: a 'text\\nmore\\n'\n",
     ""},
    {"a text from the next -e", {"e:a\\", "e:hello"}, {}, "0: a 'hello\\n'\n", ""},
    {"i text continued across -e", {"e:i\\\nhel\\", "e:lo"}, {}, "0: i 'hel\\nlo\\n'\n", ""},
    {"c keeps leading blanks", {"e:1,2c \\\n  two\\tx"}, {}, "0: 1,2c '  twotx\\n'\n", ""},
    {"a without text at the end", {"e:a\\"}, {}, "0: a ''\n", ""},
    {"text ends at newline", {"e:a\\\nx\np"}, {}, "0: a 'x\\n'\n1: p\n", ""},
    {"text in a file", {"f:1a\\\nfoo\\\n\n$p\n"}, {}, "0: 1a 'foo\\n\\n'\n1: $p\n", ""},
    {"text continues into a file", {"e:a\\", "f:one\np\n"}, {}, "0: a 'one\\n'\n1: p\n", ""},

    // s: flags in any order, with blanks; the replacement as written.
    {"s flags",
     {"e:s/a/b/g2;s/a/b/2g;s/a/b/ g p;s/a/b/Ig;s/a/b/gpgp"},
     {},
     "0: s re 'b' n=2 g\n1: s re 'b' n=2 g\n2: s re 'b' g p\n3: s reI 'b' g\n4: s re 'b' g p\n",
     ""},
    // Replacement escapes: \n and the byte escapes are read here, a produced backslash or '&'
    // keeps a backslash before it; \&, an escaped delimiter and the case escapes stay for the
    // executor. With posix_mode every pair but backslash-newline stays as written.
    {"replacement escapes",
     {"e:s/a/\\n\\&\\/x\\t\\x26\\x5c\\d065\\o102\\cA\\U\\1\\E/"},
     {},
     "0: s re '\\n\\\\&\\\\/x\\x09\\\\&\\\\\\\\AB\\x01\\\\U\\\\1\\\\E'\n",
     ""},
    {"replacement escapes under posix_mode",
     {"e:s/a/\\n\\&\\/x\\t\\x26/"},
     {varn::SJIS, false, false, true},
     "0: s re '\\\\n\\\\&\\\\/x\\\\t\\\\x26'\n",
     ""},
    {"replacement newline", {"e:s/a/x\\\ny/"}, {}, "0: s re 'x\\ny'\n", ""},
    {"other delimiter", {"e:s|a/b|x|"}, {}, "0: s re 'x'\n", ""},
    {"multi-byte delimiter",
     {"e:s\x82\xa0"
      "a\x82\xa0"
      "b\x82\xa0"},
     SJIS_SET,
     "0: s re 'b'\n",
     ""},

    // y tables.
    {"y maps", {"e:y/abc/xyz/"}, {}, "0: y a>x b>y c>z\n", ""},
    {"y last mapping wins", {"e:y/aa/xy/"}, {}, "0: y a>y\n", ""},
    // y escapes: \n, \\ and the byte escapes in both strings; an escaped delimiter is the
    // delimiter. With posix_mode a backslash in the first string is a character of its own and
    // in the second takes the next character as it is.
    {"y escapes",
     {"e:y/\\//|/;y/a/\\n/;y/\\\\a/xy/;y/ab/\\\\\\//;y/\\t\\x41/\\d066\\cZ/"},
     {},
     "0: y />|\n1: y a>#a\n2: y \\>x a>y\n3: y a>\\ b>/\n4: y #9>B A>#1a\n",
     ""},
    {"y escapes under posix_mode",
     {"e:y/\\//|/;y/a/\\n/;y/\\a/xy/;y/ab/\\\\\\//"},
     {varn::SJIS, false, false, true},
     "0: y />|\n1: y a>n\n2: y \\>x a>y\n3: y a>\\ b>/\n",
     ""},
    {"y SJIS pairs sorted", {"e:y/\x82\xa0\x82\x9f/ab/"}, SJIS_SET, "0: y #829f>b #82a0>a\n", ""},
    {"y SJIS equal sources keep order",
     {"e:y/\x82\xa0\x82\xa0/ab/"},
     SJIS_SET,
     "0: y #82a0>a #82a0>b\n",
     ""},
    {"y SJIS mixed",
     {"e:y/a\x82\xa0/\x82\x9f"
      "b/"},
     SJIS_SET,
     "0: y a>#829f #82a0>b\n",
     ""},
    {"y UTF8 below 256", {"e:y/\xc3\xa9/e/"}, UTF8_SET, "0: y #e9>e\n", ""},
    {"y empty then ;", {"e:y///;p"}, {}, "0: y\n1: p\n", ""},

    // Former fault: a stray UTF8 byte was re-encoded (A9 became C2 A9) on its way into a text.
    {"malformed UTF8 kept in s", {"e:s/\xa9/\xa9/"}, UTF8_SET, "0: s re '\\xA9'\n", ""},
    {"malformed UTF8 kept in a", {"e:a\\\n\xa9"}, UTF8_SET, "0: a '\\xA9\\n'\n", ""},

    // Files: w names and w flags share one entry; r is separate; names run to the end of line.
    {"w shared, r separate",
     {"e:w out\ns/a/b/w out\nw out\nr out"},
     {},
     "0: w >out\n1: s re 'b' >out\n2: w >out\n3: r out\n",
     "r:out w:out"},
    {"w name to end of line", {"e:w out; p\np"}, {}, "0: w >out; p\n1: p\n", "w:out; p"},
    {"r name keeps trailing blanks",
     {"e:r  in  \nw x}"},
     {},
     "0: r in  \n1: w >x}\n",
     "w:x} r:in  "},
    {"w shared across chunks",
     {"e:w a", "f:w a\n", "e:w b"},
     {},
     "0: w >a\n1: w >a\n2: w >b\n",
     "w:b w:a"},
};

TEST(ProgramStructure, CompilesToHandDerivedDump) {
  for (const StructureCase& c : structure_cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch(ScratchDir::ENTER);
    TestCompiler compiler;
    varn::CommandBlock* top = compile_chunks(compiler, c.chunks, c.settings);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top, varn::compiled_program(compiler));
    EXPECT_EQ(top->parent, nullptr);
    EXPECT_EQ(dump_program(compiler, top), c.dump);
    EXPECT_EQ(dump_file_list(compiler), c.files);
  }
}

// The texts handed to regcomp, seen through what they match: escapes, brackets that hold the
// delimiter, newlines, and the empty regex reusing the previous text.
struct MatchCase {
  const char* name;
  const char* script;
  Settings settings;
  std::size_t index;  // the command whose regex is tried (its s pattern or first address)
  std::string subject;
  bool matches;
};

const MatchCase match_cases[] = {
    {"delimiter | keeps /", "s|a/b|x|", {}, 0, "a/b", true},
    {"delimiter | needs the /", "s|a/b|x|", {}, 0, "ab", false},
    {"/ inside brackets", "s/[/]/x/", {}, 0, "/", true},
    {"brackets hold only /", "s/[/]/x/", {}, 0, "x", false},
    {"] first is a member", "s/[]/]/x/", {}, 0, "]", true},
    {"class then /", "s/[[:digit:]/]/x/", {}, 0, "/", true},
    {"class digit", "s/[[:digit:]/]/x/", {}, 0, "7", true},
    {"backslash-n is a newline", "/a\\nb/p", {}, 0, "a\nb", true},
    {"backslash-n is no letter n", "/a\\nb/p", {}, 0, "anb", false},
    {"backslash-newline is a newline", "s/a\\\nb/x/", {}, 0, "a\nb", true},
    {"backslash-n in brackets", "s/[\\n]/x/", {}, 0, "\n", true},
    {"brackets: no letter n", "s/[\\n]/x/", {}, 0, "n", false},
    {"escaped custom delimiter", "\\%a\\%b%p", {}, 0, "a%b", true},
    {"empty s reuses address", "/abc/p;s//X/", {}, 1, "xabcx", true},
    {"empty s is not empty", "/abc/p;s//X/", {}, 1, "ab", false},
    {"I ignores case", "/x/Ip", {}, 0, "X", true},
    {"extended groups", "s/(a)+/x/", EXTENDED, 0, "aa", true},
    {"basic parens literal", "s/(a)+/x/", {}, 0, "aa", false},

    // Typed escapes: a control byte, and a byte given by value that is always a literal, also
    // where it would be an operator of the syntax in force.
    {"\\t is a tab", "s/a\\tb/x/", {}, 0, "a\tb", true},
    {"\\t is no letter t", "s/a\\tb/x/", {}, 0, "atb", false},
    {"\\r \\f \\v \\a", "s/\\r\\f\\v\\a/x/", {}, 0, "\r\f\v\a", true},
    {"\\d \\o \\x \\c", "s/\\d065\\o102\\x43\\cd/x/", {}, 0, "ABC\x04", true},
    {"fewer digits end at a non-digit", "s/\\d65x\\o7y\\x9z/x/", {}, 0, "Ax\ay\tz", true},
    {"\\d takes three digits at most", "s/\\d0650/x/", {}, 0, "A0", true},
    {"\\x2a is a star", "s/a\\x2a/x/", {}, 0, "a*", true},
    {"\\x2a repeats nothing", "s/a\\x2a/x/", {}, 0, "aa", false},
    {"\\x2e is a dot", "s/\\x2e/x/", {}, 0, "a", false},
    {"\\x5c is a backslash", "s/\\x5c(/x/", {}, 0, "\\(", true},
    {"\\x5b \\x5d brackets", "s/\\x5ba\\x5d/x/", {}, 0, "[a]", true},
    {"\\x5e \\x24 anchors are literal", "s/\\x5ea\\x24/x/", {}, 0, "x^a$x", true},
    {"basic: ( | + { literal", "s/\\x28\\x7c\\x2b\\x7b1\\x7d/x/", {}, 0, "(|+{1}", true},
    {"extended: ( | + { literal", "s/a\\x28\\x7c\\x2b\\x7b1\\x7d/x/", EXTENDED, 0, "a(|+{1}", true},
    {"extended: \\x2b is no repetition", "s/a\\x2b/x/", EXTENDED, 0, "aa", false},
    {"\\x41 under I", "s/\\x41/x/I", {}, 0, "a", true},
    {"\\d010 is a newline", "/a\\d010b/p", {}, 0, "a\nb", true},
    {"SJIS 0x5C trail byte before \\t", "s/\x95\x5c\\t/x/", {}, 0, "\x95\x5c\t", true},
    {"SJIS 0x5C trail byte after \\x41", "s/\\x41\x95\x5c/x/", {}, 0, "A\x95\x5c", true},
    // \s and \S in both syntaxes.
    {"\\s is white space", "s/a\\sb/x/", {}, 0, "a\vb", true},
    {"\\s is no letter s", "s/a\\sb/x/", {}, 0, "asb", false},
    {"\\S is not white space", "s/a\\Sb/x/", {}, 0, "a-b", true},
    {"\\S rejects a tab", "s/a\\Sb/x/", {}, 0, "a\tb", false},
    {"extended \\s+", "s/a\\s+b/x/", EXTENDED, 0, "a \t\r\nb", true},
    {"basic \\s*", "s/^a\\s*b$/x/", {}, 0, "a \f b", true},
    // Inside brackets an escape gives a member; ']', '-' and '^' stay members wherever written.
    {"[\\t] holds a tab", "s/[\\t]/x/", {}, 0, "\t", true},
    {"[\\t] holds no t", "s/[\\t]/x/", {}, 0, "t", false},
    {"[\\t] holds no backslash", "s/[\\t]/x/", {}, 0, "\\", false},
    {"[^\\t]", "s/[^\\t]/x/", {}, 0, "\t", false},
    {"[\\s] is white space", "s/[\\s]/x/", {}, 0, "\f", true},
    {"range of escapes", "s/^[\\x01-\\x1f]*$/x/", {}, 0, "\t\r\x1f", true},
    {"range of escapes ends", "s/[\\x01-\\x1f]/x/", {}, 0, " ", false},
    {"[a\\x5d] holds ]", "s/[a\\x5d]/x/", {}, 0, "]", true},
    {"[-a\\x5d] is no range ]-a", "s/[-a\\x5d]/x/", {}, 0, "^", false},
    {"[-a\\x5d] holds -", "s/[-a\\x5d]/x/", {}, 0, "-", true},
    {"[\\x2da] holds -", "s/[\\x2da]/x/", {}, 0, "-", true},
    {"[a\\x2dc] is no range", "s/[a\\x2dc]/x/", {}, 0, "b", false},
    {"[!-\\x2d] is a range", "s/[!-\\x2d]/x/", {}, 0, ",", true},
    {"[\\x5e] holds ^", "s/[\\x5e]/x/", {}, 0, "^", true},
    {"[\\x5e] is not negated", "s/[\\x5e]/x/", {}, 0, "a", false},
    {"[\\x5ea] is not negated", "s/[\\x5ea]/x/", {}, 0, "b", false},
    {"[^\\x5e]", "s/[^\\x5e]/x/", {}, 0, "^", false},
    {"[\\x5e\\x2d] is not negated", "s/[\\x5e\\x2d]/x/", {}, 0, "a", false},
    {"[\\x5e\\x2d] holds ^", "s/[\\x5e\\x2d]/x/", {}, 0, "^", true},
    {"[\\x5b\\x2d\\x5e] is no range", "s/[\\x5b\\x2d\\x5e]/x/", {}, 0, "]", false},
    {"[\\x5b\\x2d\\x5e] holds [", "s/[\\x5b\\x2d\\x5e]/x/", {}, 0, "[", true},
    {"[\\x5b:digit:] is no class", "s/[\\x5b:digit:]/x/", {}, 0, "7", false},
    {"[\\x5b:digit:] holds [", "s/[\\x5b:digit:]/x/", {}, 0, "[", true},
    // Under posix_mode the letters are letters again.
    {"posix: \\t is the letter t", "s/a\\tb/x/", POSIX_SET, 0, "atb", true},
    {"posix: \\s is the letter s", "s/a\\sb/x/", POSIX_SET, 0, "asb", true},
    {"posix: \\x2a is x2a", "s/\\x2a/x/", POSIX_SET, 0, "x2a", true},
    {"posix: [\\t] holds a backslash", "s/[\\t]/x/", POSIX_SET, 0, "\\", true},
};

TEST(ProgramStructure, RegexTextsMatchAsWritten) {
  for (const MatchCase& c : match_cases) {
    SCOPED_TRACE(c.name);
    TestCompiler compiler;
    varn::CommandBlock* top = compile_chunks(compiler, {std::string("e:") + c.script}, c.settings);
    ASSERT_LT(c.index, top->count);
    const varn::ScriptCommand& command = top->commands[c.index];
    const varn::PatternBuffer* regex =
        command.letter == 's' ? command.arg.subst->regex : command.from_addr.regex;
    ASSERT_NE(regex, nullptr);
    int code = varn::regexec(regex, c.subject.c_str(), 0, nullptr, 0);
    EXPECT_EQ(code, c.matches ? varn::REG_SUCCESS : varn::REG_NOMATCH);
  }
}

// "#n" turns automatic printing off only as the first two bytes of the first chunk.
TEST(QuietMarker, OnlyFirstTwoBytesOfFirstChunk) {
  struct QuietCase {
    const char* name;
    Chunks chunks;
    bool quiet;
  };
  const QuietCase cases[] = {
      {"first -e", {"e:#n"}, true},
      {"more letters follow", {"e:#nfoo\np"}, true},
      {"first file", {"f:#n\np\n"}, true},
      {"second -e", {"e:p", "e:#n"}, false},
      {"after a blank", {"e: #n"}, false},
      {"second line", {"e:p\n#n"}, false},
      {"second line of file", {"f:p\n#n\n"}, false},
      {"other letter", {"e:#x"}, false},
      {"capital N", {"e:#N"}, false},
  };
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch(ScratchDir::ENTER);
    TestCompiler compiler;
    compile_chunks(compiler, c.chunks);
    EXPECT_EQ(varn::autoprint_off, c.quiet);
  }
  varn::autoprint_off = false;
}

// A pipe cannot tell its position, so the rule does not apply to a script read from one.
TEST(QuietMarker, NotInAScriptFromAPipe) {
  ChildResult r = run_in_child(
      [] {
        TestCompiler compiler;
        compile_chunks(compiler, {"f-"});
        std::fputs(varn::autoprint_off ? "quiet" : "printing", stdout);
      },
      "#n\np\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "printing");
}

// Standard input as a script file is read to its end and not closed.
TEST(ScriptFiles, ReadsStandardInputAsScript) {
  ChildResult r = run_in_child(
      [] {
        TestCompiler compiler;
        varn::CommandBlock* top = compile_chunks(compiler, {"f-", "e:p"});
        std::fputs(dump_program(compiler, top).c_str(), stdout);
        std::fputs(std::ferror(stdin) ? "error" : "ok", stdout);
      },
      "1d\n$p\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "0: 1d\n1: $p\n2: p\nok");
}

// Two compilations made side by side keep apart: each has its own first chunk (for "#n"), its own
// previous regular expression and its own file list.
TEST(ScriptCompiler, InterleavedCompilersKeepTheirOwnState) {
  ScratchDir scratch(ScratchDir::ENTER);
  varn::autoprint_off = false;
  TestCompiler first;
  TestCompiler second;
  varn::CommandBlock* a = varn::compile_script_text(first, nullptr, "/a/p;w one");
  varn::CommandBlock* b = varn::compile_script_text(second, nullptr, "#n\nw two");
  a = varn::compile_script_text(first, a, "s//X/");  // the empty pattern is first's /a/
  EXPECT_TRUE(varn::autoprint_off);                  // "#n" began second's first chunk
  varn::autoprint_off = false;
  a = varn::finish_program(first, a);
  b = varn::finish_program(second, b);
  EXPECT_EQ(dump_program(first, a), "0: reNp\n1: w >one\n2: s re 'X'\n");
  EXPECT_EQ(dump_program(second, b), "0: w >two\n");
  EXPECT_EQ(dump_file_list(first), "w:one");
  EXPECT_EQ(dump_file_list(second), "w:two");
  EXPECT_EQ(varn::regexec(a->commands[2].arg.subst->regex, "a", 0, nullptr, 0), varn::REG_SUCCESS);
}

// A w file is created (emptied) when the script is compiled, even if nothing is ever written,
// and closed by close_output_files; an r file is neither created nor touched.
TEST(ScriptFiles, WFilesAreCreatedAtCompileTime) {
  ScratchDir scratch(ScratchDir::ENTER);
  write_file("old", "previous contents\n");
  TestCompiler compiler;
  compile_chunks(compiler, {"e:1w old\n$w new\nr absent"});
  EXPECT_EQ(read_file("old"), "");
  EXPECT_EQ(read_file("new"), "");
  EXPECT_EQ(read_file("absent"), "<missing>");
  varn::close_output_files(compiler);
  EXPECT_EQ(varn::script_file_list(compiler), nullptr);
  EXPECT_EQ(read_file("old"), "");
  EXPECT_EQ(read_file("new"), "");
}

// Blocks, indexes and texts are not held to 16 bits: 70000 commands in one block, a branch to
// the command at index 70000 and an a text of 100000 bytes.
TEST(ProgramStructure, NoSixteenBitLimits) {
  std::string script;
  for (int i = 0; i < 70000; ++i) script += "p;";
  script += ":x\nb x\na\\\n" + std::string(100000, 'z');
  TestCompiler compiler;
  varn::CommandBlock* top = compile_chunks(compiler, {"e:" + script});
  ASSERT_EQ(top->count, 70003u);
  EXPECT_GE(top->allocated, top->count);
  const varn::ScriptCommand& branch = top->commands[70001];
  EXPECT_EQ(branch.letter, 'b');
  ASSERT_NE(branch.arg.target, nullptr);
  EXPECT_EQ(branch.arg.target->index, 70000u);
  EXPECT_EQ(branch.arg.target->block, top);
  const varn::TextArg& text = top->commands[70002].arg.text;
  ASSERT_EQ(text.length, 100001u);
  EXPECT_EQ(text.text[99999], 'z');
  EXPECT_EQ(text.text[100000], '\n');
}

// Every checked allocation of a compilation may fail: each run either compiles the script or
// ends with the allocator's message and status 4, never with a wrong result or a crash.
TEST(ProgramStructure, AllocationFailuresEndTheRunCleanly) {
  const Chunks chunks = {"e:1{/a/s/x/y/gw out\n:l;y/ab/cd/;b l\n}", "e:a\\", "e:text"};
  const std::string expected_dump =
      "0: 1{ top.0\n  0: reNs re 'y' g >out\n  1: :\n  2: y a>c b>d\n  3: b ->top.0:1\n"
      "  4: }\n1: a 'text\\n'\n";
  bool completed = false;
  for (unsigned long n = 1; n < 500 && !completed; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    ScratchDir scratch(ScratchDir::ENTER);
    ChildResult r = run_in_child([&] {
      varn::fault_arm(varn::FAULT_ALLOCATION, n);
      TestCompiler compiler;
      varn::CommandBlock* top = compile_chunks(compiler, chunks);
      varn::fault_arm(varn::FAULT_ALLOCATION, 0);
      std::fputs(dump_program(compiler, top).c_str(), stdout);
    });
    if (r.status == 0) {
      EXPECT_EQ(r.out, expected_dump);
      completed = true;
    } else {
      EXPECT_EQ(r.status, 4);
      // The pattern compiler's own allocations end the run as "Memory exhausted", never as a
      // script error that blames the pattern.
      EXPECT_TRUE(r.err == "varn: Couldn't allocate memory\n" ||
                  r.err == "varn: Couldn't re-allocate memory\n" ||
                  r.err == "varn: Memory exhausted\n")
          << r.err;
    }
  }
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace varn_test
