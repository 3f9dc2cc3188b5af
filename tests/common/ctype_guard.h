// A guard that selects a character set for one test or case and restores the set that was
// selected before, also when a failed ASSERT leaves the test early. Used by tests of every folder.
#pragma once

#include "charset/ctype.h"

namespace varn_test {

class CtypeGuard {
 public:
  explicit CtypeGuard(varn::CtypeKind kind) : saved_(varn::current_ctype) {
    varn::ctype_select(kind);
  }
  ~CtypeGuard() { varn::ctype_select(saved_); }
  CtypeGuard(const CtypeGuard&) = delete;
  CtypeGuard& operator=(const CtypeGuard&) = delete;

 private:
  varn::CtypeKind saved_;
};

}  // namespace varn_test
