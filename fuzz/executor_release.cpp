// release_executor_state (fuzz/executor_release.h) over the executor's test hooks and records.
#include "fuzz/executor_release.h"

#include "exec/append_queue.h"
#include "exec/in_place.h"
#include "exec/line_buffer.h"
#include "exec/output.h"
#include "exec/workspace.h"
#include "support/checked_memory.h"

namespace varn_fuzz {

void release_executor_state() {
  using namespace varn;
  drop_pending_output();
  for (LineBuffer* line : {&pattern_space, &hold_space, &read_buffer}) {
    free_checked(line->bytes);
    *line = LineBuffer{};
  }
  subst_done = false;
  forget_missing_newlines();
  abandon_in_place_edit_for_test();
}

}  // namespace varn_fuzz
