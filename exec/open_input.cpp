// open_input_file: open_unchecked for reading, with directories refused at open time.
#include "exec/open_input.h"

#include <sys/stat.h>

#include <cerrno>

#include "support/checked_io.h"

namespace varn {

std::FILE* open_input_file(const char* name) {
  std::FILE* stream = open_unchecked(name, "r");
  if (stream == nullptr) return nullptr;
  struct stat info;
  if (fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    errno = EISDIR;
    return nullptr;
  }
  return stream;
}

}  // namespace varn
