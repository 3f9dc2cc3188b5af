// The search under the fault point (support/fault_injection.h): failing the 1st, 2nd, ...
// allocation of a regexec call gives the right answer or REG_ESPACE, never an exception out of
// regexec and never a wrong answer, and the calls after a failure are right again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "match_support.h"
#include "regex/matcher_memo.h"
#include "regex/matcher_state.h"
#include "regex/regex_api.h"
#include "regex/search.h"
#include "support/fault_injection.h"

namespace varn {
namespace {

using varn_test::Compiled;

TEST(SearchUnderFaults, FailedAllocationIsNoMemoryOrTheRightAnswer) {
  struct FaultSearchCase {
    const char* name;
    const char* pattern;
    int cflags;
    std::string subject;
    int result;  // REG_SUCCESS or REG_NOMATCH, worked out by hand
    regoff_t so, eo;
  };
  const std::string run(40, 'a');
  const FaultSearchCase cases[] = {
      // A loop over a group, which the memo and the failure stack both serve.
      {"group loop then b", "\\(a*\\)*b", 0, "xx" + run + "b", REG_SUCCESS, 2, 43},
      {"group loop, no b", "\\(a*\\)*b", 0, run + "c", REG_NOMATCH, 0, 0},
      // Alternatives through the search plan: the longest at the leftmost start.
      {"alternatives", "(in|index)+", REG_EXTENDED, "an index", REG_SUCCESS, 3, 8},
      {"folded set run", "[a-c][a-c]*", REG_ICASE, "xxABCabd", REG_SUCCESS, 2, 7},
  };
  for (const FaultSearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned long reached = 0;  // calls in which the armed allocation came
    bool completed = false;
    for (unsigned long n = 1; n < 400 && !completed; ++n) {
      SCOPED_TRACE(n);
      // A fresh compile each time, so the plan and the memo are built again under the fault.
      Compiled re(c.pattern, c.cflags);
      ASSERT_EQ(re.code, REG_SUCCESS);
      regmatch_t match[1] = {{-1, -1}};
      const unsigned long before = fault_count(FAULT_ALLOCATION);
      fault_arm(FAULT_ALLOCATION, n);
      const int got = regexec(&re.buf, c.subject.c_str(), 1, match, 0);
      fault_arm(FAULT_ALLOCATION, 0);
      const unsigned long counted = fault_count(FAULT_ALLOCATION) - before;
      if (counted >= n) reached += 1;
      if (got == REG_ESPACE) {
        // The next call, without a fault, is right.
        regmatch_t again[1] = {{-1, -1}};
        EXPECT_EQ(regexec(&re.buf, c.subject.c_str(), 1, again, 0), c.result);
        continue;
      }
      EXPECT_EQ(got, c.result);
      if (c.result == REG_SUCCESS) {
        EXPECT_EQ(match[0].rm_so, c.so);
        EXPECT_EQ(match[0].rm_eo, c.eo);
      }
      completed = counted < n;  // the call no longer reached the Nth allocation
    }
    EXPECT_TRUE(completed);
    // A failure the search absorbs (it goes on without a plan) must still leave the right answer.
    EXPECT_GT(reached, 0u) << "no allocation of the search was failed";
  }
}

// Searches `subject` for `\(a*\)*b` after `drop` has freed the visited set's storage, failing
// in turn each allocation of the call (the set growing again, the only allocations left with the
// rest of the search warmed): each is REG_ESPACE from regexec, and the next call, which grows
// the set again, is right. Returns the number of allocations of the call.
unsigned long expect_set_growth_failures_are_no_memory(const std::string& subject,
                                                       void (*drop)(MemoSet*)) {
  Compiled re("\\(a*\\)*b", 0);
  EXPECT_EQ(re.code, REG_SUCCESS);
  regmatch_t match[1] = {{-1, -1}};
  EXPECT_EQ(regexec(&re.buf, subject.c_str(), 1, match, 0), REG_SUCCESS);  // warms the rest
  MemoSet* memo = search_workspace()->memo;
  if (memo == nullptr) {
    ADD_FAILURE() << "no visited set";
    return 0;
  }
  drop(memo);
  unsigned long before = fault_count(FAULT_ALLOCATION);
  EXPECT_EQ(regexec(&re.buf, subject.c_str(), 1, match, 0), REG_SUCCESS);
  const unsigned long grown = fault_count(FAULT_ALLOCATION) - before;
  for (unsigned long n = 1; n <= grown; ++n) {
    SCOPED_TRACE(n);
    drop(memo);
    fault_arm(FAULT_ALLOCATION, n);
    before = fault_count(FAULT_ALLOCATION);
    const int got = regexec(&re.buf, subject.c_str(), 1, match, 0);
    fault_arm(FAULT_ALLOCATION, 0);
    EXPECT_EQ(got, REG_ESPACE);
    EXPECT_EQ(fault_count(FAULT_ALLOCATION) - before, n);
    regmatch_t again[1] = {{-1, -1}};
    EXPECT_EQ(regexec(&re.buf, subject.c_str(), 1, again, 0), REG_SUCCESS);
    const auto b = static_cast<regoff_t>(subject.size() - 1);
    EXPECT_EQ(again[0].rm_so, b);
    EXPECT_EQ(again[0].rm_eo, b + 1);
  }
  return grown;
}

// Every start in the run of "a" backtracks through the loop before the "c" turns it down.
const std::string run_then_cb = std::string(3000, 'a') + "cb";

// The dense set grows by two allocations, its bits and then their block stamps, at the first
// state a search records.
TEST(SearchUnderFaults, VisitedSetThatCannotGrowIsNoMemory) {
  const unsigned long grown = expect_set_growth_failures_are_no_memory(run_then_cb, [](MemoSet* m) {
    std::vector<std::uint64_t>().swap(m->bits);  // frees the storage, not only the contents
    std::vector<std::uint32_t>().swap(m->stamps);
  });
  EXPECT_EQ(grown, 2u) << "the call should grow only the set";
}

// The sparse table grows by doubling as the search writes words: each growth may fail.
TEST(SearchUnderFaults, SparseVisitedSetThatCannotGrowIsNoMemory) {
  memo_sparse_for_test = true;
  const unsigned long grown = expect_set_growth_failures_are_no_memory(
      std::string(40000, 'a') + "cb",
      [](MemoSet* m) { std::vector<SparseWord>().swap(m->table.entries); });
  memo_sparse_for_test = false;
  EXPECT_GE(grown, 2u) << "the table should grow more than once";
}

}  // namespace
}  // namespace varn
