// Helpers of the matcher and entry-point tests: a compiled pattern that frees itself, and the
// guard that selects a character set for one case (common/ctype_guard.h). Used by
// tests/regex/match_*, search_*, api_*.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "charset/ctype.h"
#include "common/ctype_guard.h"
#include "regex/regex_api.h"

namespace varn_test {

// A pattern compiled with regcomp; `code` is regcomp's result.
struct Compiled {
  varn::PatternBuffer buf{};
  int code;
  Compiled(const std::string& pattern, int cflags)
      : code(varn::regcomp(&buf, pattern.c_str(), cflags)) {}
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;
  ~Compiled() { varn::regfree(&buf); }
};

}  // namespace varn_test
