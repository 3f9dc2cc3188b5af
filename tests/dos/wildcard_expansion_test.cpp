// Tests of the wildcard expansion (dos/wildcard_expansion.h) over a temporary directory tree:
// name patterns, directory patterns expanded recursively, the searches' pass-over rules, sorting
// and lower case, and the switches of the option word.
#include "dos/wildcard_expansion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/cmdline_options.h"
#include "dos/directory_search.h"
#include "dos/dos_context.h"
#include "dos/lead_bytes.h"
#include "dos_test_support.h"
#include "platform/dos_services.h"
#include "platform/environment.h"
#include "platform/system_kind.h"
#include "support/checked_io.h"

namespace varn {
namespace {

using varn_test::ScratchDir;
using varn_test::take_words;
using Words = std::vector<std::string>;

constexpr std::uint32_t PROGRAM_OPTIONS = 0x00727315;

// The words `pattern` expands to under the context's options.
Words expanded(DosContext& ctx, const char* pattern) {
  WordList result = expand_pattern(ctx, pattern);
  return take_words(result);
}

// The tree every case runs over.
// A pattern and the words it expands to.
struct PatternCase {
  const char* pattern;
  Words want;
};

// Expands each case's pattern with long names on (on Windows the classic search would give the
// 8.3 aliases of some of the test names) and compares the words.
template <std::size_t N>
void expect_long_name_expansions(DosContext& ctx, const PatternCase (&cases)[N]) {
  set_environment("LFN", "y");
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(expanded(ctx, c.pattern), c.want);
  }
  set_environment("LFN", nullptr);
}

void fill(ScratchDir& tree) {
  for (const char* name :
       {"readme", "one.c", "one.tar.gz", "Cherry", "apple", "dog", ".hidden", "src/one.c",
        "src/main.c", "lib/two.c", "lib/Three.C", ".git/config", "src/.secret.c"}) {
    tree.write(name);
  }
  tree.write("src/lib/");
}

struct ExpandCase {
  const char* name;
  const char* pattern;
  std::uint32_t options;
  bool long_names;  // LFN=y in the environment
  Words want;
};

// clang-format off
const ExpandCase expand_cases[] = {
    // Name patterns in the current directory: dot names are passed over, directories included.
    {"star.c", "*.c", PROGRAM_OPTIONS, false, {"one.c"}},
    {"star without dots", "*", PROGRAM_OPTIONS, false,
     {"apple", "cherry", "dog", "lib", "readme", "src"}},
    // Long names: on Windows the classic search gives one.tar.gz's 8.3 alias, which *.* matches.
    {"star dot star", "*.*", PROGRAM_OPTIONS, true,
     {"apple", "cherry", "dog", "lib", "one.c", "readme", "src"}},
    {"bracket range, case folded", "[a-c]*", PROGRAM_OPTIONS, false, {"apple", "cherry"}},
    {"braces", "{one,on}.c", PROGRAM_OPTIONS, false, {"one.c"}},
    {"dot names stay hidden", ".*", PROGRAM_OPTIONS, false, {".*"}},
    {"no match gives the pattern", "nomatch*", PROGRAM_OPTIONS, false, {"nomatch*"}},

    // Directory parts.
    {"subdirectories", "*/", PROGRAM_OPTIONS, false, {"lib", "src"}},
    {"subdirectories of a directory", "src/*/", PROGRAM_OPTIONS, false, {"src/lib"}},
    {"trailing separator of a plain name", "src/lib/", PROGRAM_OPTIONS, false, {"src/lib"}},
    {"every subdirectory searched, sorted together", "*/*.c", PROGRAM_OPTIONS, false,
     {"lib/three.c", "lib/two.c", "src/main.c", "src/one.c"}},
    {"directory part kept as typed", "src/*.c", PROGRAM_OPTIONS, false,
     {"src/main.c", "src/one.c"}},
    {"backslash directory part kept as typed", "src\\*.c", PROGRAM_OPTIONS, false,
     {"src\\main.c", "src\\one.c"}},
    {"missing directory", "nodir/*.c", PROGRAM_OPTIONS, false, {"nodir/*.c"}},
    {"directory part is not lower-cased", "s[r]c/M*.c", PROGRAM_OPTIONS, false, {"src/main.c"}},

    // Long-name searches find dot directories for a directory part; only a dot pattern takes them.
    {"long names: star skips dot directories", "*/", PROGRAM_OPTIONS, true, {"lib", "src"}},
    {"long names: dot directory", ".*/", PROGRAM_OPTIONS, true, {".git"}},
    {"classic search: no dot directory", ".*/", PROGRAM_OPTIONS, false, {".*/"}},
    {"long names: into a dot directory", ".*/*", PROGRAM_OPTIONS, true, {".git/config"}},
    {"long names off by the option word", ".*/", PROGRAM_OPTIONS & ~OPT_LONG_NAME_SEARCH, true,
     {".*/"}},

    // Switches of the option word.
    {"without lower case", "[c]*", PROGRAM_OPTIONS & ~OPT_LOWER_MATCHES, false, {"Cherry"}},
    {"dot names shown", ".h*", PROGRAM_OPTIONS & ~OPT_DOT_NAMES_HIDDEN, false, {".hidden"}},
    // Long names: the classic search on Windows gives .secret.c's 8.3 alias.
    {"hidden bit in the mask shows dot names", "src/.*.c", (PROGRAM_OPTIONS & ~0xFFu) | 0x17,
     true, {"src/.secret.c"}},
    {"no directory bit: files only", "*", (PROGRAM_OPTIONS & ~0xFFu) | 0x05, false,
     {"apple", "cherry", "dog", "readme"}},
    // Long names, since on Windows the classic search gives the 8.3 alias of one.tar.gz.
    {"without dot rules", "*.gz", PROGRAM_OPTIONS & ~OPT_DOT_RULES, true, {"one.tar.gz"}},
};
// clang-format on

TEST(ExpandPattern, ListsMatchingNamesSortedInLowerCase) {
  DosContext ctx;
  ScratchDir tree(ScratchDir::ENTER);
  fill(tree);
  build_dos_lead_bytes(ctx, nullptr);
  for (const ExpandCase& c : expand_cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.pattern);
    // Wine gives every name that begins with '.' the hidden attribute, which the mask 0x15 leaves
    // out whatever OPT_DOT_NAMES_HIDDEN says.
    if (BUILT_FOR_WINDOWS && std::string(c.name) == "dot names shown") continue;
    cmdline_options_set(ctx, c.options);
    set_environment("LFN", c.long_names ? "y" : nullptr);
    EXPECT_EQ(expanded(ctx, c.pattern), c.want);
  }
  set_environment("LFN", nullptr);
}

// A found name that begins with '-' comes back as "./" + name, after sorting; a name that only
// holds a '-' later, and the pattern given back when nothing matches, stay as they are.
TEST(ExpandPattern, NamesBeginningWithADashBecomeOperands) {
  DosContext ctx;
  ScratchDir tree(ScratchDir::ENTER);
  for (const char* name : {"-ew victim.txt", "-n", "plain.txt", "a-b.txt", "-dir/x.c"}) {
    tree.write(name);
  }
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  const PatternCase cases[] = {
      {"*.txt", {"./-ew victim.txt", "a-b.txt", "plain.txt"}},
      {"*", {"./-dir", "./-n"}},  // under dot rules '*' takes no name with a '.'
      {"*.*", {"./-dir", "./-ew victim.txt", "./-n", "a-b.txt", "plain.txt"}},
      {"*/", {"./-dir"}},
      {"*/*.c", {"./-dir/x.c"}},
      {"-nomatch*", {"-nomatch*"}},
  };
  expect_long_name_expansions(ctx, cases);  // "-ew victim.txt" has an 8.3 alias on Windows
}

TEST(ExpandPattern, LeavesTheOrderOfTheListingUnsortedWhenAsked) {
  DosContext ctx;
  ScratchDir tree(ScratchDir::ENTER);
  fill(tree);
  cmdline_options_set(ctx, PROGRAM_OPTIONS & ~OPT_SORT_MATCHES);
  Words got = expanded(ctx, "*/*.c");
  // The directory list is unsorted too: the names come grouped by directory, in the system's
  // order, and are the same names as the sorted expansion gives.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].substr(0, 4), got[1].substr(0, 4));
  EXPECT_EQ(got[2].substr(0, 4), got[3].substr(0, 4));
  EXPECT_NE(got[0].substr(0, 4), got[2].substr(0, 4));
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, Words({"lib/three.c", "lib/two.c", "src/main.c", "src/one.c"}));
}

struct SwitchCase {
  const char* lfn;    // null: unset
  const char* xargs;  // null: unset
  bool on;
};

TEST(LongNameSwitch, FollowsXargsThenLfn) {
  DosContext ctx;
  const SwitchCase cases[] = {
      {nullptr, nullptr, false}, {"y", nullptr, true},   {"1", nullptr, true},
      {"off", nullptr, true},    {"No", nullptr, false}, {"n", nullptr, false},
      {"", nullptr, true},       {"n", "xLFNx", true},   {nullptr, "lfn", false},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(std::string("LFN=") + (c.lfn ? c.lfn : "(unset)") +
                 " XARGS=" + (c.xargs ? c.xargs : "(unset)"));
    if (BUILT_FOR_WINDOWS && c.lfn != nullptr && c.lfn[0] == '\0') continue;  // no empty variables
    if (c.lfn != nullptr) {
      set_environment("LFN", c.lfn);
    } else {
      set_environment("LFN", nullptr);
    }
    if (c.xargs != nullptr) {
      set_environment("XARGS", c.xargs);
    } else {
      set_environment("XARGS", nullptr);
    }
    EXPECT_EQ(long_names_requested(), c.on);
    cmdline_options_set(ctx, PROGRAM_OPTIONS);
    EXPECT_EQ(choose_directory_search(ctx, "") == search_long_names, c.on);
  }
  set_environment("LFN", nullptr);
  set_environment("XARGS", nullptr);
}

TEST(ExpandPattern, KeepsMoreThan128Names) {
  DosContext ctx;
  ScratchDir tree(ScratchDir::ENTER);
  Words want;
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.c", i);
    tree.write(name);
    want.push_back(name);
  }
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  EXPECT_EQ(expanded(ctx, "F*.C"), want);
}

// A tree for words with several directory levels: a typed part between wildcard parts, a
// directory whose name holds wildcard characters, and one whose name begins with '-'.
void fill_levels(ScratchDir& tree) {
  for (const char* name :
       {"a/b/c/x.c", "a/b/d/y.c", "a/e/z.c", "ab/b/c/w.c", "[x]/f.c", "-d/b/c/v.c"}) {
    tree.write(name);
  }
}

// clang-format off
const PatternCase level_cases[] = {
    // Every level sorted: "-d" before "[x]" before "a" (unsigned bytes), "./" added after.
    {"*/", {"./-d", "[x]", "a", "ab"}},
    {"*/*/*/*.c", {"./-d/b/c/v.c", "a/b/c/x.c", "a/b/d/y.c", "ab/b/c/w.c"}},
    {"*/b/*/", {"./-d/b/c", "a/b/c", "a/b/d", "ab/b/c"}},
    // A typed part between two wildcard levels, and a typed part before the first one.
    {"a/*/c/*.c", {"a/b/c/x.c"}},
    {"a/*/", {"a/b", "a/e"}},
    // A level that matches nothing stands for its own pattern, which the next level searches
    // as it is: "[x]" matches no directory "x", and the directory "[x]" is then listed.
    {"[x]/*.c", {"[x]/f.c"}},
    // ... so one level that matches nothing leaves the whole word as it is.
    {"*/[x]/*.c", {"*/[x]/*.c"}},
    // An empty part stops the levels there: "*//" stands for itself.
    {"*//b/*.c", {"*//b/*.c"}},
    // Backslashes kept as typed; the '/' is added after each found name.
    {"a\\*\\c\\*.c", {"a\\b/c/x.c"}},
    {"a\\*\\*\\", {"a\\b/c", "a\\b/d"}},
};
// clang-format on

TEST(ExpandPattern, ExpandsEveryDirectoryLevelInTurn) {
  DosContext ctx;
  ScratchDir tree(ScratchDir::ENTER);
  fill_levels(tree);
  build_dos_lead_bytes(ctx, nullptr);
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  expect_long_name_expansions(ctx, level_cases);  // "[x]" has an 8.3 alias on Windows
}

// A second byte '[' of a double-byte character (SJIS 81 5B) is no wildcard: the part it is in
// is a typed directory part, kept in its case, not a level whose found name is lower-cased.
TEST(ExpandPattern, DoubleByteSecondBracketMakesNoLevel) {
  if (BUILT_FOR_WINDOWS) GTEST_SKIP() << "the names' bytes depend on the system code page";
  DosContext ctx;
  ScratchDir tree(ScratchDir::ENTER);
  tree.write(
      "\x81\x5b"
      "D/e/f.c");
  build_dos_lead_bytes(ctx, varn_test::SJIS_LEAD_RANGES);
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  EXPECT_EQ(expanded(ctx,
                     "\x81\x5b"
                     "D/*/*.c"),
            Words({"\x81\x5b"
                   "D/e/f.c"}));
}

// A chain of 60 directories found one level at a time, each level's single name the next
// level's directory (60: the whole path stays within what the Windows calls take).
TEST(ExpandPattern, FollowsAChainOfDirectoryLevels) {
  DosContext ctx;
  ScratchDir tree(ScratchDir::ENTER);
  std::string chain = "d";
  for (int i = 1; i < 60; ++i) chain += "/d";
  tree.write(chain + "/end.c");
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  std::string pattern = "*";
  for (int i = 1; i < 60; ++i) pattern += "/[d]";
  pattern += "/*.c";
  EXPECT_EQ(expanded(ctx, pattern.c_str()), Words({chain + "/end.c"}));
}

TEST(ChooseDirectorySearch, AsksTheVolumeAgainForEveryDirectory) {
  DosContext ctx;
  ScratchDir tree(ScratchDir::ENTER);
  fill(tree);
  cmdline_options_set(ctx, PROGRAM_OPTIONS);
  set_environment("LFN", "y");
  // "*/*.c" searches the current directory for its directory part, then lib and src.
  unsigned long before = dos_service_counts.volume_queries;
  WordList result = expand_pattern(ctx, "*/*.c");
  EXPECT_EQ(dos_service_counts.volume_queries - before, 3u);
  word_list_free(result);
  // With the switch off no volume query is made at all.
  set_environment("LFN", nullptr);
  before = dos_service_counts.volume_queries;
  result = expand_pattern(ctx, "*/*.c");
  EXPECT_EQ(dos_service_counts.volume_queries, before);
  word_list_free(result);
}

TEST(CompareEntries, ComparesUnsignedBytesShorterFirst) {
  EXPECT_LT(compare_entries("a", "ab"), 0);
  EXPECT_GT(compare_entries("\xff", "a"), 0);
  EXPECT_EQ(compare_entries("x/y", "x/y"), 0);
  EXPECT_LT(compare_entries("B", "a"), 0);
}

}  // namespace
}  // namespace varn
