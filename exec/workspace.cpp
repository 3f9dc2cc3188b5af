// Storage of the executor's run-wide texts (declared in exec/workspace.h).
#include "exec/workspace.h"

namespace varn {

LineBuffer pattern_space{};
LineBuffer hold_space{};
LineBuffer read_buffer{};
bool subst_done = false;

}  // namespace varn
