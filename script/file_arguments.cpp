// read_file_argument: the file names of r, w and the w flag of s, and the file list that makes
// every w of one name share one stream. Tests: tests/script/program_structure_test.cpp.
#include <cstring>

#include "script/command_arguments.h"
#include "script/compiler_state.h"
#include "support/checked_io.h"
#include "support/checked_memory.h"

namespace varn {

ScriptFile* read_file_argument(bool for_reading, const char** name_out, std::FILE** stream_out) {
  GrowBuffer* name = buffer_new();
  // The name runs to the end of the line: ';', '}' and trailing blanks are part of it.
  for (ScriptChar c = script_getc_nonblank(); c != SCRIPT_END && c != '\n'; c = script_getc()) {
    append_script_char(name, c);
  }
  unsigned char terminator = 0;
  buffer_append(name, &terminator, 1);
  const char* text = reinterpret_cast<const char*>(buffer_data(name));

  ScriptFile* entry = compiler_state.file_list;
  while (entry != nullptr &&
         !(entry->for_reading == for_reading && std::strcmp(entry->name, text) == 0)) {
    entry = entry->next;
  }
  if (entry == nullptr) {
    entry = static_cast<ScriptFile*>(alloc_checked(sizeof(ScriptFile)));
    entry->name = strdup_checked(text);
    entry->for_reading = for_reading;
    entry->reader_done = false;
    // A w file is created, and emptied, when the script is compiled, even if nothing is written.
    entry->stream = for_reading ? nullptr : open_checked(entry->name, "w");
    entry->next = compiler_state.file_list;
    compiler_state.file_list = entry;
  }
  buffer_free(name);
  if (name_out != nullptr) *name_out = entry->name;
  if (stream_out != nullptr) *stream_out = entry->stream;
  return entry;
}

}  // namespace varn
