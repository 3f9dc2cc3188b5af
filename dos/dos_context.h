// The run state of the command-line rebuilding in one record: the code page's lead bytes, the
// option word, the stack of character sources, the active directory search and the count of
// response files read. Every file of dos/ keeps its state here and nowhere else and takes the
// record as a parameter: the start-up makes one for the run, and each test starts from a fresh one.
// Tests: tests/dos/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/char_source.h"
#include "dos/cmdline_options.h"

namespace varn {

struct DirectoryListing;

struct DosContext {
  bool lead_bytes[256] = {};      // the system code page's lead bytes (dos/lead_bytes.h)
  bool lead_bytes_built = false;  // false until the first build; ensure_dos_lead_bytes builds
  std::uint32_t options = CMDLINE_OPTIONS_DEFAULT;  // the option word (dos/cmdline_options.h)
  SourceFrame* source_top = nullptr;                // newest character source (dos/char_source.h)
  int pushback_char = -1;                           // the pushed-back byte, or -1
  DirectoryListing* search = nullptr;   // the one active directory search (dos/directory_search.h)
  std::uint32_t search_attributes = 0;  // and its attributes
  std::size_t response_files_read = 0;  // for the command line being split (dos/command_line.h)
};

}  // namespace varn
