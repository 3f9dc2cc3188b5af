// open_input_file: open_unchecked for reading, with directories refused at open time.
#include "exec/open_input.h"

#include <cerrno>

#include "platform/stream_checks.h"
#include "support/checked_io.h"

namespace varn {

std::FILE* open_input_file(const char* name) {
  std::FILE* stream = open_unchecked(name, "r");
  if (stream == nullptr) {
    if (open_failed_on_directory(name)) errno = EISDIR;
    return nullptr;
  }
  if (stream_is_directory(stream)) {
    std::fclose(stream);
    errno = EISDIR;
    return nullptr;
  }
  return stream;
}

}  // namespace varn
