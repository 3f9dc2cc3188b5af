// Tests of the long-option parser (driver/option_parser.h): vectors in, options, arguments,
// reordered vectors and exact messages out.
#include "driver/option_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/option_table.h"

namespace varn {
namespace {

// Runs the option parser over tables of command lines and compares everything a caller can
// observe. For each row of parser_cases the first test builds a writable argument vector, calls
// next_option_step until it returns -1, and checks the value, argument and long index of each
// call, then the messages, the final index and the order of the vector. Two short tests cover
// silenced reports and restarting a scan, and the last calls move_operands_after_options directly
// with indexes set by hand. flag_store is shared with test_table, whose "flag" entry points at it,
// so it is cleared before each row.
int flag_store = 0;

// A table with the shapes the program's own table lacks: optional arguments, a store, a name
// that is a prefix of another (beta, betamax).
const LongOptionSpec test_table[] = {
    {"alpha", ARG_NONE, nullptr, 'a'},   {"beta", ARG_REQUIRED, nullptr, 'b'},
    {"betamax", ARG_NONE, nullptr, 'm'}, {"gamma", ARG_OPTIONAL, nullptr, 'g'},
    {"flag", ARG_NONE, &flag_store, 7},  {nullptr, ARG_NONE, nullptr, 0},
};

// Added entries take part in a lookup only when no first entry begins with the name.
const LongOptionSpec tiered_table[] = {
    {"alpha", ARG_NONE, nullptr, 'a'},       {"alpine", ARG_NONE, nullptr, 'l', true},
    {"bravo", ARG_NONE, nullptr, 'b', true}, {"brave", ARG_NONE, nullptr, 'v', true},
    {nullptr, ARG_NONE, nullptr, 0},
};

// Rows name their table by this value and table_for turns it into a pointer; NO_TABLE becomes
// null, for rows with short options only.
enum TableChoice { NO_TABLE, PROGRAM_TABLE, TEST_TABLE, TIERED_TABLE };

// One call's expected result: the value, the argument (null: none), the long index (-1: not set).
struct Step {
  // An option's code, 1 for an operand returned in place, 0 when the code went into a store, '?'
  // or ':' for a failure, and -1 at the end.
  int result;
  // Null and "" are different expectations: "--file=" must give an empty argument, while "-n" must
  // give none at all.
  const char* argument;
  // Position in the chosen table, so adding or moving a table entry ahead of the named one changes
  // the expected number.
  int long_index;
};

// One command line with the parser's settings and everything expected from scanning it to the end.
struct ParserCase {
  const char* name;
  const char* option_string;
  TableChoice table;
  // Passed as the last parameter of next_option_step; when true, "-alpha" is looked up as a long
  // name, while "-a" stays a short option if the option string has that letter.
  bool single_dash;
  // Sets the environment variable for this row. It ends the scan at the first operand and changes
  // the wording "invalid option" to "illegal option".
  bool posixly_correct;
  std::vector<const char*> args;        // element 0 is the program
  std::vector<Step> steps;              // the last one returns -1
  std::vector<const char*> final_args;  // empty: the vector is unchanged
  // The scan's next_arg_index after the -1, which is the first operand in the reordered vector.
  // For "varn a -n -- b" the vector becomes "varn -n -- a b" and the index is 3, the place of "a".
  int final_index;
  // The text of all messages of the row joined, compared whole; empty means that nothing may be
  // written.
  const char* messages;
};

// A colon after a letter means it needs an argument, which is why "-efoo" yields "foo" and a final
// "-e" is an error.
constexpr const char* P = "hnrVe:f:W:";  // the program's option string
constexpr const char* NONE = nullptr;

// One row per case keeps the table readable; the formatter would give every field a line.
// clang-format off
const ParserCase parser_cases[] = {
    // Long options of the program's table, abbreviated and whole.
    {"--qu selects quiet", P, PROGRAM_TABLE, false, false, {"varn", "--qu"},
     {{'n', NONE, 3}, {-1, NONE, -1}}, {}, 2, ""},
    {"--sil selects silent", P, PROGRAM_TABLE, false, false, {"varn", "--sil"},
     {{'n', NONE, 4}, {-1, NONE, -1}}, {}, 2, ""},
    {"--ctype=utf8 takes the value", P, PROGRAM_TABLE, false, false, {"varn", "--ctype=utf8"},
     {{'T', "utf8", 7}, {-1, NONE, -1}}, {}, 2, ""},
    {"--file=x takes x", P, PROGRAM_TABLE, false, false, {"varn", "--file=x"},
     {{'f', "x", 2}, {-1, NONE, -1}}, {}, 2, ""},
    {"--expression takes the next element", P, PROGRAM_TABLE, false, false,
     {"varn", "--expression", "p", "in"},
     {{'e', "p", 1}, {-1, NONE, -1}}, {}, 3, ""},
    {"--e abbreviates expression", P, PROGRAM_TABLE, false, false, {"varn", "--e", "p"},
     {{'e', "p", 1}, {-1, NONE, -1}}, {}, 3, ""},
    {"--file=empty value is an empty argument", P, PROGRAM_TABLE, false, false,
     {"varn", "--file="}, {{'f', "", 2}, {-1, NONE, -1}}, {}, 2, ""},

    // Added entries: an abbreviation of a first entry keeps naming it.
    {"--alp names the first entry alpha, not alpine", "", TIERED_TABLE, false, false,
     {"varn", "--alp"}, {{'a', NONE, 0}, {-1, NONE, -1}}, {}, 2, ""},
    {"--alpi names the added alpine", "", TIERED_TABLE, false, false, {"varn", "--alpi"},
     {{'l', NONE, 1}, {-1, NONE, -1}}, {}, 2, ""},
    {"--brav is ambiguous among added entries", "", TIERED_TABLE, false, false,
     {"varn", "--brav"}, {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2,
     "varn: option `--brav' is ambiguous\n"},
    {"--brave is exact", "", TIERED_TABLE, false, false, {"varn", "--brave"},
     {{'v', NONE, 3}, {-1, NONE, -1}}, {}, 2, ""},
    {"--s is still silent beside separate and sandbox", P, PROGRAM_TABLE, false, false,
     {"varn", "--s"}, {{'n', NONE, 4}, {-1, NONE, -1}}, {}, 2, ""},

    // Long-option reports.
    {"--=x is ambiguous", P, PROGRAM_TABLE, false, false, {"varn", "--=x"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: option `--=x' is ambiguous\n"},
    {"--quiet=x does not allow an argument", P, PROGRAM_TABLE, false, false, {"varn", "--quiet=x"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2,
     "varn: option `--quiet' doesn't allow an argument\n"},
    {"--q=x names the full option", P, PROGRAM_TABLE, false, false, {"varn", "--q=x"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2,
     "varn: option `--quiet' doesn't allow an argument\n"},
    {"--file last requires an argument", P, PROGRAM_TABLE, false, false, {"varn", "--file"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: option `--file' requires an argument\n"},
    {"--fi last names the element as given", P, PROGRAM_TABLE, false, false, {"varn", "--fi"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: option `--fi' requires an argument\n"},
    {"--bogus=1 is unrecognized with its value", P, PROGRAM_TABLE, false, false,
     {"varn", "--bogus=1"}, {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2,
     "varn: unrecognized option `--bogus=1'\n"},
    {"report uses element 0 as given", P, PROGRAM_TABLE, false, false, {"x/prog", "--nope"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "x/prog: unrecognized option `--nope'\n"},

    // Short options.
    {"-x is invalid", P, PROGRAM_TABLE, false, false, {"varn", "-x"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: invalid option -- x\n"},
    {"-x is illegal under POSIXLY_CORRECT", P, PROGRAM_TABLE, false, true, {"varn", "-x"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: illegal option -- x\n"},
    {"-: is never an option", "a:", NO_TABLE, false, false, {"varn", "-:"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: invalid option -- :\n"},
    {"-e last requires an argument", P, PROGRAM_TABLE, false, false, {"varn", "-e"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: option requires an argument -- e\n"},
    {"-efoo takes foo", P, PROGRAM_TABLE, false, false, {"varn", "-efoo"},
     {{'e', "foo", -1}, {-1, NONE, -1}}, {}, 2, ""},
    {"-nr returns n then r", P, PROGRAM_TABLE, false, false, {"varn", "-nr"},
     {{'n', NONE, -1}, {'r', NONE, -1}, {-1, NONE, -1}}, {}, 2, ""},
    {"-ne p: cluster ending in an option with argument", P, PROGRAM_TABLE, false, false,
     {"varn", "-ne", "p"}, {{'n', NONE, -1}, {'e', "p", -1}, {-1, NONE, -1}}, {}, 3, ""},
    {"-xn: invalid letter inside a cluster", P, PROGRAM_TABLE, false, false, {"varn", "-xn"},
     {{'?', NONE, -1}, {'n', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: invalid option -- x\n"},
    {"leading ':' returns ':' for a missing argument", ":e:", NO_TABLE, false, false,
     {"varn", "-e"}, {{':', NONE, -1}, {-1, NONE, -1}}, {}, 2,
     "varn: option requires an argument -- e\n"},
    {"':' after the order mark counts too", "+:e:", NO_TABLE, false, false, {"varn", "-e"},
     {{':', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: option requires an argument -- e\n"},
    {"leading ':' returns ':' for a long option too", ":e:", PROGRAM_TABLE, false, false,
     {"varn", "--file"}, {{':', NONE, -1}, {-1, NONE, -1}}, {}, 2,
     "varn: option `--file' requires an argument\n"},
    {"optional argument attached and absent", "o::", NO_TABLE, false, false,
     {"varn", "-ov", "-o", "w"}, {{'o', "v", -1}, {'o', NONE, -1}, {-1, NONE, -1}},
     {"varn", "-ov", "-o", "w"}, 3, ""},

    // Scan orders.
    {"operands move behind the options", P, PROGRAM_TABLE, false, false,
     {"varn", "a", "-n", "--", "b"}, {{'n', NONE, -1}, {-1, NONE, -1}},
     {"varn", "-n", "--", "a", "b"}, 3, ""},
    {"several runs of operands are gathered in order", P, PROGRAM_TABLE, false, false,
     {"varn", "a", "b", "-n", "c", "-e", "p", "d"},
     {{'n', NONE, -1}, {'e', "p", -1}, {-1, NONE, -1}},
     {"varn", "-n", "-e", "p", "a", "b", "c", "d"}, 4, ""},
    {"POSIXLY_CORRECT stops at the first operand", P, PROGRAM_TABLE, false, true,
     {"varn", "a", "-n"}, {{-1, NONE, -1}}, {}, 1, ""},
    {"a lone dash is an operand", P, PROGRAM_TABLE, false, false, {"varn", "-", "-n"},
     {{'n', NONE, -1}, {-1, NONE, -1}}, {"varn", "-n", "-"}, 2, ""},
    {"-- ends the options when stopping at operands", "+n", NO_TABLE, false, false,
     {"varn", "--", "-n"}, {{-1, NONE, -1}}, {}, 2, ""},
    {"an option after -- is an operand", P, PROGRAM_TABLE, false, false,
     {"varn", "-n", "--", "-r"}, {{'n', NONE, -1}, {-1, NONE, -1}}, {}, 3, ""},
    {"operands in place come back as code 1", "-n", NO_TABLE, false, false,
     {"varn", "a", "-n", "b"}, {{1, "a", -1}, {'n', NONE, -1}, {1, "b", -1}, {-1, NONE, -1}}, {},
     4, ""},
    {"only operands: index back at the first", P, PROGRAM_TABLE, false, false, {"varn", "a", "b"},
     {{-1, NONE, -1}}, {}, 1, ""},

    // Long options of the test table: exact names, optional arguments, the store.
    {"exact name wins over a longer one", "", TEST_TABLE, false, false, {"varn", "--beta", "v"},
     {{'b', "v", 1}, {-1, NONE, -1}}, {}, 3, ""},
    {"prefix of two names is ambiguous", "", TEST_TABLE, false, false, {"varn", "--bet"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: option `--bet' is ambiguous\n"},
    {"longer prefix picks the longer name", "", TEST_TABLE, false, false, {"varn", "--betam"},
     {{'m', NONE, 2}, {-1, NONE, -1}}, {}, 2, ""},
    {"optional argument only after '='", "", TEST_TABLE, false, false,
     {"varn", "--gam", "--gamma=v"}, {{'g', NONE, 3}, {'g', "v", 3}, {-1, NONE, -1}}, {}, 3, ""},
    {"store_to gives 0", "", TEST_TABLE, false, false, {"varn", "--flag"},
     {{0, NONE, 4}, {-1, NONE, -1}}, {}, 2, ""},

    // Long options after a single dash.
    {"single dash: long name", "ab:", TEST_TABLE, true, false, {"varn", "-alpha"},
     {{'a', NONE, 0}, {-1, NONE, -1}}, {}, 2, ""},
    {"single dash: one letter of the string is short", "ab:", TEST_TABLE, true, false,
     {"varn", "-a"}, {{'a', NONE, -1}, {-1, NONE, -1}}, {}, 2, ""},
    {"single dash: unknown name", "ab:", TEST_TABLE, true, false, {"varn", "-xyz"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: unrecognized option `-xyz'\n"},
    {"single dash: value not allowed", "ab:", TEST_TABLE, true, false, {"varn", "-alpha=1"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2,
     "varn: option `-alpha' doesn't allow an argument\n"},

    // The -W long form declared with "W;".
    {"-W name", "W;", TEST_TABLE, false, false, {"varn", "-W", "alpha"},
     {{'a', NONE, 0}, {-1, NONE, -1}}, {}, 3, ""},
    {"-Wname=value", "W;", TEST_TABLE, false, false, {"varn", "-Wbeta=v"},
     {{'b', "v", 1}, {-1, NONE, -1}}, {}, 2, ""},
    {"-W name takes the next element", "W;", TEST_TABLE, false, false,
     {"varn", "-W", "beta", "v"}, {{'b', "v", 1}, {-1, NONE, -1}}, {}, 4, ""},
    {"-W name missing its argument", "W;", TEST_TABLE, false, false, {"varn", "-W", "beta"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 3, "varn: option `beta' requires an argument\n"},
    // The text after -W stays the argument when no single name is found.
    {"-W ambiguous", "W;", TEST_TABLE, false, false, {"varn", "-W", "bet"},
     {{'?', "bet", -1}, {-1, NONE, -1}}, {}, 3, "varn: option `-W bet' is ambiguous\n"},
    {"-W value not allowed", "W;", TEST_TABLE, false, false, {"varn", "-W", "alpha=1"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 3,
     "varn: option `-W alpha' doesn't allow an argument\n"},
    {"-W unknown name returns W", "W;", TEST_TABLE, false, false, {"varn", "-W", "zeta"},
     {{'W', "zeta", -1}, {-1, NONE, -1}}, {}, 3, ""},
    {"-W last requires an argument", "W;", TEST_TABLE, false, false, {"varn", "-W"},
     {{'?', NONE, -1}, {-1, NONE, -1}}, {}, 2, "varn: option requires an argument -- W\n"},
};
// clang-format on

const LongOptionSpec* table_for(TableChoice choice) {
  switch (choice) {
    case PROGRAM_TABLE:
      // The real table, so rows using it depend on its order: "file" must stay at index 2 and
      // "ctype" at 7.
      return long_option_table;
    case TEST_TABLE:
      return test_table;
    case TIERED_TABLE:
      return tiered_table;
    // NO_TABLE ends up here, and the null table leaves the parser with the option string alone.
    default:
      return nullptr;
  }
}

// A row passes only if the scan returns -1 exactly at its last step; the checks after the loop
// look at what the whole scan left behind.
TEST(OptionParser, ReturnsOptionsArgumentsAndExactMessages) {
  for (const ParserCase& c : parser_cases) {
    SCOPED_TRACE(c.name);
    // The variable is set before the row's first call, and its value is empty, so its presence
    // alone has to select the behaviour.
    if (c.posixly_correct) {
      setenv("POSIXLY_CORRECT", "", 1);
    } else {
      // Cleared explicitly, since a value left by an earlier row or inherited from the shell would
      // stop the scan at the first operand and fail the reordering rows.
      unsetenv("POSIXLY_CORRECT");
    }
    // The rows are const but the parser takes char*, so each argument is copied into a string that
    // owns writable bytes for as long as argv points at them.
    std::vector<std::string> texts(c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // Taken by reference and only once texts is complete: a copy would die with the iteration, and
    // growing the vector afterwards could move short strings and leave the pointers dangling.
    for (std::string& t : texts) argv.push_back(t.data());
    // Ends the vector with a null as main's argv does; argc does not count it.
    argv.push_back(nullptr);
    int argc = static_cast<int>(c.args.size());

    char* buffer = nullptr;
    std::size_t size = 0;
    // A fresh scan for each row, so no position inside a cluster or operand run carries over from
    // the row before.
    OptionScan scan;
    // Messages go to a memory stream, which makes them comparable byte for byte; buffer and size
    // are only brought up to date by a flush or close.
    scan.messages = open_memstream(&buffer, &size);
    flag_store = 0;
    // Declared outside the loop because the check after it needs the step at which the scan ended.
    std::size_t step = 0;
    for (; step < c.steps.size(); ++step) {
      // Reset before each call, so an expected -1 proves that this call did not set the index, as
      // for short options and rejected names.
      int index = -1;
      int result = next_option_step(scan, argc, argv.data(), c.option_string, table_for(c.table),
                                    &index, c.single_dash);
      SCOPED_TRACE("step " + std::to_string(step));
      EXPECT_EQ(result, c.steps[step].result);
      if (c.steps[step].argument == nullptr) {
        EXPECT_EQ(scan.option_argument, nullptr);
      } else {
        // Must be an ASSERT: with a null argument the string comparison below has nothing to
        // compare, so the test stops here.
        ASSERT_NE(scan.option_argument, nullptr);
        EXPECT_STREQ(scan.option_argument, c.steps[step].argument);
      }
      EXPECT_EQ(index, c.steps[step].long_index);
      // Zero means the code was stored instead of returned, so the 7 of the "flag" entry has to be
      // in flag_store.
      if (result == 0) {
        EXPECT_EQ(flag_store, 7);
      }
      // Leaves step at the call that returned -1 instead of one past it, which the count below
      // relies on.
      if (result == -1) break;
    }
    // Catches both an early and a missing end. With three steps, -1 from the third call leaves
    // step at 2 and 3 equals 3; -1 from the second gives 2, and no -1 at all gives 4.
    EXPECT_EQ(step + 1, c.steps.size()) << "returned -1 early";
    // Closing comes before the comparison because it completes buffer and size.
    std::fclose(scan.messages);
    EXPECT_EQ(std::string(buffer, size), c.messages);
    // The memory stream allocates its buffer with malloc and leaves it to the caller, even after
    // the close.
    std::free(buffer);
    EXPECT_EQ(scan.next_arg_index, c.final_index);
    // An empty final_args stands for the original order, so rows that move nothing need not repeat
    // their arguments.
    const std::vector<const char*>& want = c.final_args.empty() ? c.args : c.final_args;
    // Guards the indexing below against a row whose two lists differ in length, since argv holds
    // only the elements of args and the null.
    ASSERT_EQ(want.size(), c.args.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_STREQ(argv[i], want[i]) << "element " << i;
  }
  // The last row may have set the variable, and the tests that follow in this process must not see
  // it.
  unsetenv("POSIXLY_CORRECT");
}

// Switching reports off removes only the text: the call must still return '?' and record the
// offending letter.
TEST(OptionParser, ReportsNothingWhenReportsAreOff) {
  char prog[] = "varn", bad[] = "-x";
  char* argv[] = {prog, bad, nullptr};
  char* buffer = nullptr;
  std::size_t size = 0;
  OptionScan scan;
  // A stream is supplied even though nothing should be written, so that any stray output would
  // show up in size.
  scan.messages = open_memstream(&buffer, &size);
  scan.report_option_errors = 0;
  // The null table and null index pointer are the short-option call; "x" is not in "n", so the
  // lookup fails.
  EXPECT_EQ(next_option_step(scan, 2, argv, "n", nullptr, nullptr, false), '?');
  EXPECT_EQ(scan.failed_option_char, 'x');
  // size is reliable only after the close, so the check for zero has to follow it.
  std::fclose(scan.messages);
  EXPECT_EQ(size, 0u);
  std::free(buffer);
}

// Reuses one scan on the same vector, which works only if index 0 discards the old position.
TEST(OptionParser, IndexZeroStartsANewScan) {
  char prog[] = "varn", n[] = "-n", r[] = "-r";
  char* argv[] = {prog, n, r, nullptr};
  OptionScan scan;
  EXPECT_EQ(next_option_step(scan, 3, argv, "nr", nullptr, nullptr, false), 'n');
  // Without this the next call would go on to "-r"; with it the scan begins again at element 1 and
  // returns 'n' a second time.
  scan.next_arg_index = 0;
  EXPECT_EQ(next_option_step(scan, 3, argv, "nr", nullptr, nullptr, false), 'n');
  EXPECT_EQ(next_option_step(scan, 3, argv, "nr", nullptr, nullptr, false), 'r');
  EXPECT_EQ(next_option_step(scan, 3, argv, "nr", nullptr, nullptr, false), -1);
}

// Block exchanges of move_operands_after_options: operands [start, end), options [end, next).
struct MoveCase {
  const char* name;
  std::vector<const char*> before;
  // Both ranges are half-open. With 1, 3, 6 the operands are elements 1 and 2 and the options are
  // elements 3 to 5.
  int start, end, next;
  std::vector<const char*> after;
};

// The blocks are equal, shorter or longer than each other in turn, so an exchange that handles
// only equal lengths would fail.
const MoveCase move_cases[] = {
    {"one operand, one option", {"p", "a", "-x"}, 1, 2, 3, {"p", "-x", "a"}},
    {"two operands, three options",
     {"p", "a", "b", "-x", "-y", "-z"},
     1,
     3,
     6,
     {"p", "-x", "-y", "-z", "a", "b"}},
    {"three operands, one option", {"p", "a", "b", "c", "-x"}, 1, 4, 5, {"p", "-x", "a", "b", "c"}},
    {"equal blocks", {"p", "a", "b", "-x", "-y"}, 1, 3, 5, {"p", "-x", "-y", "a", "b"}},
};

// Sets the three indexes directly instead of scanning, so a failure here points at the exchange
// and not at option recognition.
TEST(MoveOperandsAfterOptions, ExchangesBlocksKeepingTheirOrder) {
  for (const MoveCase& c : move_cases) {
    SCOPED_TRACE(c.name);
    std::vector<char*> argv;
    // The cast is acceptable only while the function exchanges pointers; writing through them
    // would alter string literals. No closing null is added, as next equals the vector's size in
    // each row.
    for (const char* t : c.before) argv.push_back(const_cast<char*>(t));
    OptionScan scan;
    scan.operand_run_start = c.start;
    scan.operand_run_end = c.end;
    scan.next_arg_index = c.next;
    move_operands_after_options(scan, argv.data());
    for (std::size_t i = 0; i < c.after.size(); ++i) EXPECT_STREQ(argv[i], c.after[i]);
    // The operand run must follow its elements: it starts later by the number of options moved
    // ahead of it and ends at next. For 1, 3, 6 that gives 1 + (6 - 3) = 4 and 6, still two
    // operands.
    EXPECT_EQ(scan.operand_run_start, c.start + (c.next - c.end));
    EXPECT_EQ(scan.operand_run_end, c.next);
  }
}

}  // namespace
}  // namespace varn
