// Shared pieces of the differential tests, which compare the planned search and the matcher
// with its visited set against the plain search and backtracker (the test hook
// regex_plain_search): alphabets of the four character sets, a pattern grammar, subjects, and
// the comparison of regexec and regexec_at calls. Used by tests/regex/*differential*_test.cpp.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "match_support.h"
#include "regex/matcher.h"
#include "regex/matcher_memo.h"
#include "regex/regex_api.h"
#include "regex/search.h"

#ifdef VARN_TEST_HOOKS

namespace varn {
namespace differential {

using varn_test::Compiled;
using varn_test::CtypeGuard;

// Selects the plain search for its lifetime.
struct PlainSearch {
  PlainSearch() { regex_plain_search = true; }
  PlainSearch(const PlainSearch&) = delete;
  PlainSearch& operator=(const PlainSearch&) = delete;
  ~PlainSearch() { regex_plain_search = false; }
};

// How the visited set keeps its states: as it chooses, all in the sparse table, or all in a
// sparse table so small that it fills and the search goes on without recording more.
enum class VisitedSet { CHOSEN, SPARSE, SPARSE_FULL };

inline const char* visited_set_name(VisitedSet v) {
  return v == VisitedSet::CHOSEN ? "chosen" : v == VisitedSet::SPARSE ? "sparse" : "sparse_full";
}

// Selects the visited set's form for its lifetime.
struct VisitedSetForm {
  explicit VisitedSetForm(VisitedSet v) {
    memo_sparse_for_test = v != VisitedSet::CHOSEN;
    memo_sparse_entries_for_test = v == VisitedSet::SPARSE_FULL ? 16 : 0;
  }
  VisitedSetForm(const VisitedSetForm&) = delete;
  VisitedSetForm& operator=(const VisitedSetForm&) = delete;
  ~VisitedSetForm() {
    memo_sparse_for_test = false;
    memo_sparse_entries_for_test = 0;
  }
};

// The pieces patterns and subjects are made of, for one character set.
struct Alphabet {
  const char* name;
  CtypeKind ctype;
  std::vector<std::string> literals;  // pattern literals (characters, short runs)
  std::vector<std::string> sets;      // bracket expressions
  std::vector<std::string> text;      // subject pieces, incomplete characters included
};

const std::vector<std::string> ascii_literals = {"a", "b",  "c",   "A",  "x",  ",",    " ",
                                                 "0", "ab", "abc", "Ab", "in", "ERROR"};
const std::vector<std::string> ascii_sets = {"[a-c]", "[^a]", "[0-9]", "[[:alpha:]]",
                                             "[A,]",  "[^,]", "[xX]"};
const std::vector<std::string> ascii_text = {"a",  "b", "c", "A", "B",  "x",   "X",  ",",     " ",
                                             "\n", "0", "9", "_", "ab", "abc", "in", "ERROR", "\\"};

inline std::vector<std::string> join(std::vector<std::string> a,
                                     const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Alphabet alphabets[] = {
    {"ASCII", ASCII, ascii_literals, ascii_sets,
     join(ascii_text, {"\x95", "\xE8\xA1\xA8", "\xff"})},
    // Shift_JIS: 95 5C has a backslash as its trailing byte, 83 41 and 82 61 the letters A and
    // a, 82 A0 is a kana; a lone 95 at the end is a character cut off by the end.
    {"SJIS", SJIS,
     join(ascii_literals, {"\x95\x5C", "\x83\x41", "\x82\x61", "\x82\xA0", "a\x82\x61"}),
     join(ascii_sets, {"[\x82\xA0-\x82\xF1]", "[^\x95\x5C]", "[a\x83\x41]"}),
     join(ascii_text, {"\x95\x5C", "\x83\x41", "\x82\x61", "\x82\xA0", "\x82\xA2", "\x95", "\xB1",
                       "\x95\x5C\\"})},
    // EUC: A4 A2 and B0 A1 are two-byte characters, 8E B1 a half-width kana.
    {"EUC", EUC, join(ascii_literals, {"\xA4\xA2", "\xB0\xA1", "\x8E\xB1"}),
     join(ascii_sets, {"[\xA4\xA2-\xA4\xF3]", "[^\xA4\xA2]"}),
     join(ascii_text, {"\xA4\xA2", "\xB0\xA1", "\x8E\xB1", "\xA4", "\xA4\xA4"})},
    // UTF-8: E8 A1 A8 is a three-byte character, C3 A9 and C3 89 two-byte letters; a lone
    // continuation byte and characters cut short (the four-byte lead F0 then covers the lead
    // bytes that follow it).
    {"UTF8", UTF8, join(ascii_literals, {"\xE8\xA1\xA8", "\xC3\xA9", "\xC3\x89"}),
     join(ascii_sets, {"[\xC3\xA0-\xC3\xBF]", "[^\xE8\xA1\xA8]"}),
     join(ascii_text, {"\xE8\xA1\xA8", "\xC3\xA9", "\xC3\x89", "\xA9", "\xE8\xA1", "\xF0\x9F"})},
};

// The character sets as the values of a parameterised test, each run named after its set:
// INSTANTIATE_TEST_SUITE_P(EveryCharacterSet, Suite, every_alphabet(), alphabet_name).
inline auto every_alphabet() {
  return ::testing::Range<std::size_t>(0, sizeof alphabets / sizeof alphabets[0]);
}
inline std::string alphabet_name(const ::testing::TestParamInfo<std::size_t>& info) {
  return alphabets[info.param].name;
}

// Parameters of the tests run once per form of the visited set, or per character set and form
// (an index into `alphabets`), with gtest's names for them.
inline auto every_form() {
  return ::testing::Values(VisitedSet::CHOSEN, VisitedSet::SPARSE, VisitedSet::SPARSE_FULL);
}
inline std::string form_name(const ::testing::TestParamInfo<VisitedSet>& info) {
  return visited_set_name(info.param);
}
using SetAndForm = std::tuple<std::size_t, VisitedSet>;
inline auto every_set_and_form() {
  return ::testing::Combine(every_alphabet(), every_form());
}
// A seed of its own for each set, from `base`; every form of the set meets the same cases.
inline unsigned seed_for(unsigned base, const SetAndForm& p) {
  return base + static_cast<unsigned>(std::get<0>(p));
}

inline std::string set_and_form_name(const ::testing::TestParamInfo<SetAndForm>& info) {
  return std::string(alphabets[std::get<0>(info.param)].name) + "_" +
         visited_set_name(std::get<1>(info.param));
}

// Patterns from a small grammar, basic or extended syntax. With `nested` the grammar leans
// towards what makes a backtracker explode: repeated groups of repeated items, empty groups and
// alternatives, every shape of interval, and now and then a back reference.
class PatternMaker {
 public:
  PatternMaker(const Alphabet& a, bool extended, std::mt19937* rng, bool nested = false)
      : a_(a), extended_(extended), nested_(nested), rng_(*rng) {}

  std::string make() { return alternatives(0); }

 private:
  unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }
  const std::string& any(const std::vector<std::string>& v) {
    return v[pick(static_cast<unsigned>(v.size()))];
  }

  std::string alternatives(int depth) {
    std::string out = sequence(depth);
    while (pick(5) == 0) out += (extended_ ? "|" : "\\|") + sequence(depth);
    return out;
  }

  std::string sequence(int depth) {
    std::string out;
    const unsigned items = (nested_ && depth > 0 ? 0 : 1) + pick(4);
    for (unsigned i = 0; i < items; ++i) out += item(depth);
    return out;
  }

  std::string item(int depth) {
    if (nested_) return nested_item(depth);
    std::string atom;
    switch (pick(depth < 1 ? 14 : 12)) {
      case 0:
      case 1:
      case 2:
      case 3:
        atom = any(a_.literals);
        break;
      case 4:
        atom = ".";
        break;
      case 5:
        atom = any(a_.sets);
        break;
      case 6: {
        static const char* const anchors[] = {"^", "$", "\\`", "\\'", "\\<", "\\>", "\\b", "\\B"};
        return anchors[pick(8)];
      }
      case 7:
        atom = pick(2) == 0 ? "\\w" : "\\W";
        break;
      case 8:
        atom = "\\1";
        break;
      case 9:
      case 10:
      case 11:
        atom = any(a_.literals);
        break;
      default:
        atom = (extended_ ? "(" : "\\(") + alternatives(depth + 1) + (extended_ ? ")" : "\\)");
        break;
    }
    // Fewer repetitions inside groups: a repeated group of repeated items backtracks in
    // exponential time.
    switch (pick(depth == 0 ? 8 : 16)) {
      case 0:
      case 1:
        return atom + "*";
      case 2:
        return atom + (extended_ ? "+" : "\\+");
      case 3:
        return atom + (extended_ ? "?" : "\\?");
      case 4:
        return atom + (extended_ ? "{1,2}" : "\\{1,2\\}");
      default:
        return atom;
    }
  }

  std::string group(int depth) {
    return (extended_ ? "(" : "\\(") + alternatives(depth + 1) + (extended_ ? ")" : "\\)");
  }

  std::string nested_item(int depth) {
    std::string atom;
    switch (pick(depth < 2 ? 10 : 7)) {
      case 0:
      case 1:
        atom = a_.literals[pick(3)];  // a, b, c: few letters, many ways to split a run
        break;
      case 2:
        atom = pick(2) == 0 ? "." : any(a_.sets);
        break;
      case 3: {
        static const char* const anchors[] = {"^", "$", "\\<", "\\>", "\\b", "\\B", "\\`"};
        atom = anchors[pick(7)];
        if (pick(2) == 0) return atom;
        break;
      }
      case 4:
        // A back reference now and then: those programs keep the plain backtracker with
        // spans over single characters.
        atom = pick(8) == 0 ? "\\1" : pick(2) == 0 ? "\\w" : "\\W";
        break;
      case 5:
        atom = any(a_.literals);
        break;
      case 6:
        atom = extended_ ? "()" : "\\(\\)";
        break;
      default:
        atom = group(depth);
        break;
    }
    static const char* const basic_ops[] = {"*",        "\\+",       "\\?",       "\\{0\\}",
                                            "\\{2\\}",  "\\{1,2\\}", "\\{0,3\\}", "\\{1,\\}",
                                            "\\{0,\\}", "**",        "\\{2,\\}"};
    static const char* const extended_ops[] = {"*",     "+",    "?",    "{0}", "{2}", "{1,2}",
                                               "{0,3}", "{1,}", "{0,}", "*+",  "{2,}"};
    const unsigned op = pick(20);
    if (op >= 11) return atom;
    return atom + (extended_ ? extended_ops[op] : basic_ops[op]);
  }

  const Alphabet& a_;
  bool extended_;
  bool nested_;
  std::mt19937& rng_;
};

inline std::string make_subject(const Alphabet& a, std::mt19937* rng, std::size_t pieces) {
  std::string out;
  for (std::size_t i = 0; i < pieces; ++i) {
    out += a.text[std::uniform_int_distribution<std::size_t>(0, a.text.size() - 1)(*rng)];
  }
  return out;
}

// The character starts of `s` in the set in force, as the search steps over them (a character
// cut off by the end is the last one).
inline std::vector<std::size_t> char_starts(const std::string& s) {
  std::vector<std::size_t> starts;
  std::size_t p = 0;
  while (p <= s.size()) {
    starts.push_back(p);
    if (p == s.size()) break;
    const std::size_t n = mb_char_length(static_cast<unsigned char>(s[p]));
    if (p + n > s.size()) break;
    p += n;
  }
  return starts;
}

struct Outcome {
  int rc;
  regmatch_t regs[10];
};

inline bool same(const Outcome& x, const Outcome& y) {
  if (x.rc != y.rc) return false;
  for (int i = 0; i < 10; ++i) {
    if (x.regs[i].rm_so != y.regs[i].rm_so || x.regs[i].rm_eo != y.regs[i].rm_eo) return false;
  }
  return true;
}

inline std::string describe(const Outcome& o) {
  std::string out = "rc " + std::to_string(o.rc) + ":";
  for (const regmatch_t& r : o.regs) {
    out += " " + std::to_string(r.rm_so) + "," + std::to_string(r.rm_eo);
  }
  return out;
}

inline std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// The trace label of one generated case: the alphabet, the flag case (when there is one) and the
// pattern in printable form.
inline std::string case_label(const Alphabet& a, const char* flags, const std::string& pattern) {
  std::string label = a.name;
  if (flags != nullptr) label = label + ", " + flags;
  return label + ", pattern \"" + printable(pattern) + "\"";
}

// A pattern compiled twice, so that the plain and the planned search each rewrite a program of
// their own.
struct CompiledTwice {
  Compiled plain;
  Compiled planned;
  CompiledTwice(const std::string& pattern, int cflags)
      : plain(pattern, cflags), planned(pattern, cflags) {}
};

// One call, plain (`plain`) or planned, into an Outcome whose untouched registers keep -7.
inline Outcome run(const PatternBuffer* re, const std::string& s, bool at, std::size_t start,
                   int eflags, std::size_t nmatch, bool plain) {
  Outcome o;
  for (regmatch_t& r : o.regs) r = regmatch_t{-7, -7};
  if (plain) {
    PlainSearch guard;
    o.rc = at ? regexec_at(re, s.data(), s.size(), start, nmatch, o.regs, eflags)
              : regexec(re, s.c_str(), nmatch, o.regs, eflags);
  } else {
    o.rc = at ? regexec_at(re, s.data(), s.size(), start, nmatch, o.regs, eflags)
              : regexec(re, s.c_str(), nmatch, o.regs, eflags);
  }
  return o;
}

// Searches `s` with `plain_re` by the plain search and with `planned_re` by the planned one:
// regexec, regexec_at from every character start, and the s///g walk from 0. Returns the
// number of calls compared; records a failure for the first difference.
inline std::size_t compare_all(const PatternBuffer* plain_re, const PatternBuffer* planned_re,
                               const std::string& s, int eflags, std::size_t nmatch) {
  std::size_t calls = 0;
  auto check = [&](bool at, std::size_t start, int flags) {
    const Outcome want = run(plain_re, s, at, start, flags, nmatch, true);
    const Outcome got = run(planned_re, s, at, start, flags, nmatch, false);
    // A backtracker that gave up under the test's step limit (regex/matcher.h).
    if ((want.rc == REG_ESPACE || got.rc == REG_ESPACE) && match_step_limit_for_test != 0) {
      return true;
    }
    ++calls;
    if (!same(want, got)) {
      ADD_FAILURE() << "subject \"" << printable(s) << "\" " << (at ? "regexec_at " : "regexec ")
                    << start << " eflags " << flags << " nmatch " << nmatch << "\n  plain   "
                    << describe(want) << "\n  planned " << describe(got);
      return false;
    }
    return true;
  };
  if (!check(false, 0, eflags)) return calls;
  // Every character start of a short subject; about 8 of a long one.
  const std::vector<std::size_t> starts = char_starts(s);
  const std::size_t stride = starts.size() > 40 ? starts.size() / 8 : 1;
  for (std::size_t i = 0; i < starts.size(); i += stride) {
    if (!check(true, starts[i], eflags)) return calls;
  }
  // The s///g walk: search on from the end of each match, past one character after an empty
  // match, with REG_NOTBOL after the first.
  std::size_t start = 0;
  int flags = eflags;
  for (int guard = 0; guard < 200; ++guard) {
    const Outcome got = run(planned_re, s, true, start, flags, 10, false);
    if (!check(true, start, flags) || got.rc != REG_SUCCESS) break;
    std::size_t next = static_cast<std::size_t>(got.regs[0].rm_eo);
    if (got.regs[0].rm_eo == got.regs[0].rm_so) {
      if (next >= s.size()) break;
      next += mb_char_length(static_cast<unsigned char>(s[next]));
      if (next > s.size()) break;
    }
    start = next;
    flags = eflags | REG_NOTBOL;
  }
  return calls;
}

struct FlagCase {
  const char* name;
  int cflags;
  int eflags;
  std::size_t nmatch;
};

const FlagCase flag_cases[] = {
    {"basic", 0, 0, 10},
    {"basic, address", REG_NOSUB, 0, 0},
    {"icase", REG_ICASE, 0, 10},
    {"newline", REG_NEWLINE, 0, 10},
    {"notbol noteol", 0, REG_NOTBOL | REG_NOTEOL, 10},
    {"extended", REG_EXTENDED, 0, 10},
    {"extended icase newline", REG_EXTENDED | REG_ICASE | REG_NEWLINE, REG_NOTEOL, 3},
};

}  // namespace differential
}  // namespace varn

#endif
