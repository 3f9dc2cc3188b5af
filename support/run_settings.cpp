// Definitions of the process-wide run settings declared in support/run_settings.h.
// The entry point sets them while it reads the command line; nothing else writes them.
#include "support/run_settings.h"

namespace varn {

const char* program_name = "varn";
bool autoprint_off = false;
bool extended_regex = false;
bool regex_check_mode = false;
bool strict_posix = false;
bool posix_mode = false;
bool sandbox_mode = false;
bool debug_mode = false;
bool separate_files = false;
bool null_data = false;
bool unbuffered = false;
bool in_place = false;
const char* in_place_suffix = nullptr;
// 70: an `l` line holds at most 69 characters before its closing backslash.
std::size_t list_line_length = 70;
std::size_t job_count = 1;

}  // namespace varn
