// release_executor_state (fuzz/executor_release.h) over the executor's test hooks and records.
#include "fuzz/executor_release.h"

#include "exec/in_place.h"
#include "exec/output.h"

namespace varn_fuzz {

void release_executor_state() {
  using namespace varn;
  forget_missing_newlines();
  abandon_in_place_edit_for_test();
}

}  // namespace varn_fuzz
