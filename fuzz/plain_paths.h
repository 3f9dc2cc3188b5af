// The plain paths of the regular-expression engine, switched on for the reference run of a fuzz
// target that compares them with the fast ones. Implemented in fuzz/plain_paths.cpp; used by
// fuzz/regex_fuzz.cpp and fuzz/editor_fuzz.cpp.
#pragma once

#include <cstddef>

namespace varn_fuzz {

// While it lives: the plain search (no plan, no visited set, no stepped runs, no literal
// shortcuts of `s`), whose matcher may execute `step_budget` instructions in all. The plain
// backtracker is exponential on some patterns; once the budget is spent every search reports no
// memory, and the run must not be compared (budget_left() is false).
struct PlainPaths {
  explicit PlainPaths(std::size_t step_budget);
  ~PlainPaths();
  PlainPaths(const PlainPaths&) = delete;
  PlainPaths& operator=(const PlainPaths&) = delete;
  bool budget_left() const;
};

}  // namespace varn_fuzz
