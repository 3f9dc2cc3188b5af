// Every message of the script compiler with its exact position and status: scripts in, the
// child's standard error, standard output and exit status out. Positions are worked out by hand:
// a text chunk reports the bytes read so far, less any byte given back; a file its current line.
#include <gtest/gtest.h>

#include <string>

#include "common/child_process.h"
#include "script/script_compiler.h"
#include "script/script_reader.h"
#include "script_test_support.h"

namespace varn_test {
namespace {

std::string at_expr(int expression, int chr, const std::string& message) {
  return "varn: -e expression #" + std::to_string(expression) + ", char " + std::to_string(chr) +
         ": " + message + "\n";
}

std::string at_file(const std::string& name, int line, const std::string& message) {
  return "varn: file " + name + " line " + std::to_string(line) + ": " + message + "\n";
}

std::string fatal(const std::string& message) {
  return "varn: " + message + "\n";
}

// Most cases are script errors: nothing on standard output and status 1.
struct ErrorCase {
  const char* name;
  Chunks chunks;
  Settings settings;
  std::string err;
  std::string out = "";
  int status = 1;
};

const Settings SJIS_SET = {varn::SJIS, false, false};
const Settings UTF8_SET = {varn::UTF8, false, false};
const Settings EXTENDED = {varn::SJIS, true, false};
const Settings CHECK_MODE = {varn::SJIS, true, true};  // -r / --rxtest set both
// The errors below that the extensions turn into working scripts stay errors under --posix.
const Settings POSIX = {varn::SJIS, false, false, true};

const ErrorCase error_cases[] = {
    // Unknown command: the k has been read when the error is found.
    {"unknown after ;", {"e:p;k"}, {}, at_expr(1, 3, "Unknown command: ``k''")},
    {"unknown after blanks and address", {"e:  1 k"}, {}, at_expr(1, 5, "Unknown command: ``k''")},
    // The newline after an address is taken as the command letter.
    {"newline as letter", {"e:1\n"}, {}, at_expr(1, 2, "Unknown command: ``\n''")},
    // SJIS 82 A0 is one character of code 0x82A0; the message shows its low byte.
    {"SJIS letter", {"e:\x82\xa0"}, SJIS_SET, at_expr(1, 2, "Unknown command: ``\xa0''")},
    // UTF8 C3 A9 is U+00E9: the low byte E9 stands in the message.
    {"UTF8 letter", {"e:\xc3\xa9"}, UTF8_SET, at_expr(1, 2, "Unknown command: ``\xe9''")},
    // A multi-byte character given back after a number is read again whole. Former fault: a
    // two-byte UTF8 character below 256 was stepped back by one byte, a fatal push-back error.
    {"SJIS letter after number",
     {"e:1\x82\xa0"},
     SJIS_SET,
     at_expr(1, 3, "Unknown command: ``\xa0''")},
    {"UTF8 letter after number",
     {"e:1\xc3\xa9"},
     UTF8_SET,
     at_expr(1, 3, "Unknown command: ``\xe9''")},
    {"unknown in file", {"f:p\nk\n"}, {}, at_file("f1", 2, "Unknown command: ``k''")},
    {"second -e", {"e:p", "e:k"}, {}, at_expr(2, 1, "Unknown command: ``k''")},
    {"-f between does not count",
     {"e:p", "f:p\n", "e:k"},
     {},
     at_expr(2, 1, "Unknown command: ``k''")},

    // Missing command.
    {"address then end", {"e:1"}, {}, at_expr(1, 1, "Missing command")},
    {"range and ! then end", {"e:1,3 ! "}, {}, at_expr(1, 6, "Missing command")},
    {"regex address and !", {"e:/x/!"}, {}, at_expr(1, 4, "Missing command")},
    {"missing in file", {"f:p\n$!"}, {}, at_file("f1", 2, "Missing command")},

    // Command only uses one address.
    {"= with two", {"e:1,2="}, POSIX, at_expr(1, 4, "Command only uses one address")},
    {"q with two", {"e:1,$q"}, {}, at_expr(1, 4, "Command only uses one address")},
    {"a with two", {"e:2,3a\\"}, POSIX, at_expr(1, 4, "Command only uses one address")},
    {"i with two", {"e:1,2i\\"}, POSIX, at_expr(1, 4, "Command only uses one address")},
    {"r with two and blanks",
     {"e:1 , 2 r x"},
     POSIX,
     at_expr(1, 7, "Command only uses one address")},

    // Addresses on commands that take none.
    {"# with address", {"e:1#foo"}, {}, at_expr(1, 2, "Command doesn't take any addresses")},
    {"# after $ and blank", {"e:$ #"}, {}, at_expr(1, 3, "Command doesn't take any addresses")},
    {"} with line", {"e:{1}"}, {}, at_expr(1, 3, "} doesn't want any addresses")},
    {"} with regex", {"e:{\n/x/}"}, {}, at_expr(1, 6, "} doesn't want any addresses")},
    {": with line", {"e:1:a"}, {}, at_expr(1, 2, ": doesn't want any addresses")},
    {": with $!", {"e:$!:a"}, {}, at_expr(1, 3, ": doesn't want any addresses")},

    // Unexpected ','.
    {"1,p", {"e:1,p"}, {}, at_expr(1, 3, "Unexpected ','")},
    {"comma blank comma", {"e:1, ,p"}, {}, at_expr(1, 4, "Unexpected ','")},
    {"comma at end", {"e:$,"}, {}, at_expr(1, 2, "Unexpected ','")},

    // Multiple '!'s, blanks between them skipped.
    {"!!", {"e:1!!p"}, {}, at_expr(1, 3, "Multiple '!'s")},
    {"! !", {"e:p;1! !p"}, {}, at_expr(1, 6, "Multiple '!'s")},

    // Extra characters after command.
    {"} right after p", {"e:{p}"}, POSIX, at_expr(1, 3, "Extra characters after command")},
    {"p then word", {"e:p x"}, {}, at_expr(1, 3, "Extra characters after command")},
    {"= then number", {"e:= 1"}, {}, at_expr(1, 3, "Extra characters after command")},
    {"two } on one line", {"e:{p;}}"}, POSIX, at_expr(1, 5, "Extra characters after command")},
    {"}} after two blocks", {"e:{{p;}}"}, POSIX, at_expr(1, 6, "Extra characters after command")},
    {"a with one-line text", {"e:a foo"}, POSIX, at_expr(1, 3, "Extra characters after command")},
    {"a backslash then text", {"e:a\\foo"}, POSIX, at_expr(1, 3, "Extra characters after command")},
    {"y second string longer",
     {"e:y/ab/xyz/"},
     {},
     at_expr(1, 8, "Extra characters after command")},
    {"y then letter", {"e:y/a/b/x"}, {}, at_expr(1, 7, "Extra characters after command")},
    {"extra in file", {"f:p\n\np x\n"}, {}, at_file("f1", 3, "Extra characters after command")},

    // Unexpected `}'.
    {"lone }", {"e:}"}, {}, at_expr(1, 1, "Unexpected `}'")},
    {"} after p", {"e:p;}"}, {}, at_expr(1, 3, "Unexpected `}'")},
    {"} after closed block", {"e:{p;};}"}, {}, at_expr(1, 6, "Unexpected `}'")},

    // Unmatched `{': the position of the innermost open {, char 0 for a text chunk.
    {"open block in -e", {"e:{p"}, {}, at_expr(1, 0, "Unmatched `{'")},
    {"open block in second -e", {"e:p", "e:{"}, {}, at_expr(2, 0, "Unmatched `{'")},
    {"two opened, inner closed", {"f:p\n{\np\n{\n}\n"}, {}, at_file("f1", 2, "Unmatched `{'")},
    {"two opened, none closed", {"f:{\n{\n"}, {}, at_file("f1", 2, "Unmatched `{'")},
    {"file block, later -e", {"f:{\n", "e:p"}, {}, at_file("f1", 1, "Unmatched `{'")},

    // Unterminated address regex; a newline that ends it is given back.
    {"regex at end", {"e:/abc"}, {}, at_expr(1, 4, "Unterminated address regex")},
    {"regex at newline", {"e:/abc\np"}, {}, at_expr(1, 4, "Unterminated address regex")},
    {"custom delimiter", {"e:\\%abc"}, {}, at_expr(1, 5, "Unterminated address regex")},
    {"regex in file", {"f:p\n/abc\np\n"}, {}, at_file("f1", 2, "Unterminated address regex")},

    // Unterminated `s' command.
    {"s pattern at end", {"e:s/a"}, {}, at_expr(1, 3, "Unterminated `s' command")},
    {"s replacement at end", {"e:s/a/b"}, {}, at_expr(1, 5, "Unterminated `s' command")},
    {"s replacement at newline", {"e:s/a/b\np"}, {}, at_expr(1, 5, "Unterminated `s' command")},
    {"s on line 3", {"f:p\np\ns/a/b\n"}, {}, at_file("f1", 3, "Unterminated `s' command")},
    {"s without delimiter", {"e:s"}, {}, at_expr(1, 1, "Unterminated `s' command")},
    {"s bracket at end", {"e:s/[a"}, {}, at_expr(1, 4, "Unterminated `s' command")},
    // Former fault: a newline inside a bracket stayed consumed, so the error named the next line.
    {"s bracket at newline", {"e:s/[a\np"}, {}, at_expr(1, 4, "Unterminated `s' command")},
    {"s bracket in file", {"f:p\ns/[a\np\n"}, {}, at_file("f1", 2, "Unterminated `s' command")},
    {"s class at newline", {"f:s/[[:alpha\n"}, {}, at_file("f1", 1, "Unterminated `s' command")},

    // Unterminated `y' command, Unexpected End-of-file, different lengths.
    {"y first string at end", {"e:y/abc"}, {}, at_expr(1, 5, "Unterminated `y' command")},
    {"y without delimiter", {"e:y"}, {}, at_expr(1, 1, "Unterminated `y' command")},
    // Former fault, as for brackets: the newline is given back before the error.
    {"y newline in second", {"e:y/ab/x\ny"}, {}, at_expr(1, 6, "Unterminated `y' command")},
    {"y newline in file", {"f:p\ny/ab/x\n"}, {}, at_file("f1", 2, "Unterminated `y' command")},
    {"y second at end", {"e:y/ab/x"}, {}, at_expr(1, 6, "Unexpected End-of-file")},
    {"y second ends in backslash", {"e:y/ab/x\\"}, {}, at_expr(1, 7, "Unexpected End-of-file")},
    {"y second shorter",
     {"e:y/abc/xy/"},
     {},
     at_expr(1, 9, "strings for y command are different lengths")},
    {"y escaped delimiter in first",
     {"e:y/a\\/b/x/"},
     {},
     at_expr(1, 9, "strings for y command are different lengths")},

    // Flags of s.
    {"two numbers", {"e:s/a/b/1 2"}, {}, at_expr(1, 9, "multiple number options to 's' command")},
    {"numbers around g",
     {"e:s/a/b/2g3"},
     {},
     at_expr(1, 9, "multiple number options to 's' command")},
    {"zero", {"e:s/a/b/0"}, {}, at_expr(1, 7, "number option to 's' command may not be zero")},
    {"zero after g",
     {"e:s/a/b/g00p"},
     {},
     at_expr(1, 9, "number option to 's' command may not be zero")},
    {"unknown flag", {"e:s/a/b/x"}, {}, at_expr(1, 7, "Unknown option to 's'")},
    {"} as a flag", {"e:{s/a/b/}"}, POSIX, at_expr(1, 8, "Unknown option to 's'")},
    {"unknown after blanks", {"e:s/a/b/ g q"}, {}, at_expr(1, 10, "Unknown option to 's'")},

    // Empty regular expressions; flags are read before the pattern is compiled.
    {"empty s pattern first", {"e:s//x/"}, {}, at_expr(1, 5, "No previous regular expression")},
    {"empty address first", {"e://p"}, {}, at_expr(1, 2, "No previous regular expression")},
    {"empty in file", {"f://p\n"}, {}, at_file("f1", 1, "No previous regular expression")},
    {"flag error before regex error", {"e:s/\\(/x/q"}, {}, at_expr(1, 8, "Unknown option to 's'")},

    // Texts of regerror.
    {"unmatched group", {"e:s/x\\(/y/"}, {}, at_expr(1, 8, "Unmatched ( or \\(")},
    {"bad interval in address",
     {"e:/a\\{2,1\\}/p"},
     {},
     at_expr(1, 10, "Invalid content of \\{\\}")},
    {"extended group", {"e:s/(a/x/"}, EXTENDED, at_expr(1, 7, "Unmatched ( or \\(")},

    // Multi-byte character incomplete: reported before the cut character is counted.
    {"SJIS cut by end of text",
     {"e:p;\x82"},
     SJIS_SET,
     at_expr(1, 2, "Multi-byte character incomplete")},
    {"UTF8 cut by end of text",
     {"e:p;\xe3\x81"},
     UTF8_SET,
     at_expr(1, 2, "Multi-byte character incomplete")},
    {"SJIS cut by newline in file",
     {"f:p\n\x82\np\n"},
     SJIS_SET,
     at_file("f1", 2, "Multi-byte character incomplete")},
    {"SJIS cut by end of file",
     {"f:p\n\x82"},
     SJIS_SET,
     at_file("f1", 2, "Multi-byte character incomplete")},

    // regex_check_mode: bad and unterminated expressions on standard output, no position.
    {"check mode unterminated s", {"e:s/abc"}, CHECK_MODE, "", "bad regexp: abc\n", 1},
    {"check mode unterminated address",
     {"e:p", "e:/ab\nc/p"},
     CHECK_MODE,
     "",
     "bad regexp: ab\n",
     1},
    {"check mode rejected", {"e:/(ab/p"}, CHECK_MODE, "", "bad regexp: (ab\n", 1},
    // The replacement is no regular expression: the ordinary message.
    {"check mode replacement", {"e:s/a/b"}, CHECK_MODE, at_expr(1, 5, "Unterminated `s' command")},

    // Fatal errors: status 4, no position.
    {"missing label", {"e:b foo"}, {}, fatal("Can't find label for jump to 'foo'"), "", 4},
    {"missing label never run",
     {"e:1!t x;:y"},
     {},
     fatal("Can't find label for jump to 'x'"),
     "",
     4},
    {"missing label in block",
     {"e:{b a%s\n}"},
     {},
     fatal("Can't find label for jump to 'a%s'"),
     "",
     4},
    {"missing script file", {"n:nofile"}, {}, fatal("Couldn't open file nofile"), "", 4},
    // A directory opens but cannot be read: the script must not run cut short.
    {"unreadable script file", {"e:p", "n:."}, {}, fatal("read error on .: Is a directory"), "", 4},
    {"w file in missing directory",
     {"e:w nodir/out"},
     {},
     fatal("Couldn't open file nodir/out"),
     "",
     4},
    {"s w flag in missing directory",
     {"e:s/a/b/w nodir/x"},
     {},
     fatal("Couldn't open file nodir/x"),
     "",
     4},

    // Byte escapes that give no byte, and a NUL byte in a regular expression.
    {"\\x without hex digits", {"e:s/\\xZZ/x/"}, {}, at_expr(1, 4, "Invalid escape `\\x'")},
    {"\\d above 255", {"e:s/a/\\d999/"}, {}, at_expr(1, 9, "Invalid escape `\\d'")},
    {"\\o above 255", {"e:y/a/\\o400/"}, {}, at_expr(1, 9, "Invalid escape `\\o'")},
    {"\\d at the end", {"e:/a\\d"}, {}, at_expr(1, 4, "Invalid escape `\\d'")},
    {"\\c with a digit", {"e:s/\\c1/x/"}, {}, at_expr(1, 5, "Invalid escape `\\c'")},
    {"\\c at a line end", {"f:s/a\\c\n"}, {}, at_file("f1", 1, "Invalid escape `\\c'")},
    {"NUL in a pattern", {"e:s/a\\x00/x/"}, {}, at_expr(1, 7, "NUL byte in regular expression")},
    {"NUL in brackets", {"e:/[\\d000]/p"}, {}, at_expr(1, 8, "NUL byte in regular expression")},

    // Scripts that compile: no output, status 0.
    {"clean script", {"e:p;s/a/b/g;y/a/b/"}, {}, "", "", 0},
    {"NUL in a replacement and y", {"e:s/a/\\x00/;y/a/\\x00/"}, {}, "", "", 0},
    {"posix: \\xZZ is no escape",
     {"e:s/\\xZZ/\\d999/"},
     {varn::SJIS, false, false, true},
     "",
     "",
     0},
    {"block across -e", {"e:1{", "e:p", "e:}"}, {}, "", "", 0},
};

TEST(ScriptErrors, MessageAndPositionForEveryError) {
  for (const ErrorCase& c : error_cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch(ScratchDir::ENTER);
    ChildResult r = run_in_child([&] {
      TestCompiler compiler;
      compile_chunks(compiler, c.chunks, c.settings);
    });
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
  }
}

// The push-back check guards the parser, not the script: giving back a byte that was not the
// last one read ends the run with the byte in hexadecimal.
TEST(ScriptReader, RejectsInconsistentPushBack) {
  struct PushCase {
    const char* name;
    int reads;  // characters read before the push-back
    varn::ScriptChar pushed;
    const char* err;
  };
  const PushCase cases[] = {
      {"nothing read yet", 0, 'a', "varn: Called savchar() with unexpected pushback (61)\n"},
      {"other byte than the last", 1, 'b',
       "varn: Called savchar() with unexpected pushback (62)\n"},
  };
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChildResult r = run_in_child([&] {
      varn::ScriptReader reader;
      varn::begin_text_chunk(reader, "ab");
      for (int i = 0; i < c.reads; ++i) varn::script_getc(reader);
      varn::savchar(reader, c.pushed);
    });
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 4);
  }
}

}  // namespace
}  // namespace varn_test
