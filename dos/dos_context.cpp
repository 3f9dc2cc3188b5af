// The one DosContext of the run (dos/dos_context.h). Tests: tests/dos/.
#include "dos/dos_context.h"

namespace varn {

DosContext dos_context;

}  // namespace varn
