// The plain paths for a fuzz target's reference run. Used by fuzz/regex_fuzz.cpp and
// fuzz/editor_fuzz.cpp.
#include "fuzz/plain_paths.h"

#include <cstdint>

#include "regex/matcher.h"
#include "regex/search.h"

namespace varn_fuzz {

PlainPaths::PlainPaths(std::size_t step_budget) {
  varn::regex_plain_search = true;
  varn::match_step_budget_for_test = step_budget;
}

PlainPaths::~PlainPaths() {
  varn::regex_plain_search = false;
  varn::match_step_budget_for_test = SIZE_MAX;
}

bool PlainPaths::budget_left() const {
  return varn::match_step_budget_for_test != 0;
}

}  // namespace varn_fuzz
