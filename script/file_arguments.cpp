// read_file_argument: the file names of r, w and the w flag of s, and the file list that makes
// every w of one name share one stream. Tests: tests/script/program_structure_test.cpp and
// tests/e2e/cases_files_kept.py.
#include <cstdio>
#include <cstring>

#include "script/command_arguments.h"
#include "script/compiler_state.h"
#include "script/input_files.h"
#include "support/checked_io.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"

namespace varn {

namespace {

// The stream a new w entry writes to. /dev/stdout and /dev/stderr are the program's own standard
// streams: opening them again would truncate a file that standard output is redirected to (even
// an appending redirect) and would write past the program's buffered output. Any other name is
// created, or emptied, now, unless it is one of the input files, which would be emptied before it
// is read.
std::FILE* open_output_file(const InputFiles& inputs, const char* name) {
  if (std::strcmp(name, "/dev/stdout") == 0) return stdout;
  if (std::strcmp(name, "/dev/stderr") == 0) return stderr;
  if (is_input_file(inputs, name)) fatal_error(FK_OUTPUT_IS_INPUT, name);
  std::FILE* stream = open_checked(name, "w");
  // An input named on the command line that was not there before may be this file, just created:
  // the run would read back what it writes to it, and grow it without end. The new file is empty
  // and nothing was in it, so it goes again.
  if (created_input_file(inputs, name)) {
    close_checked(stream);
    std::remove(name);
    fatal_error(FK_OUTPUT_IS_INPUT, name);
  }
  return stream;
}

}  // namespace

ScriptFile* read_file_argument(ScriptCompiler& compiler, bool for_reading, const char** name_out,
                               std::FILE** stream_out) {
  GrowBuffer* name = buffer_new();
  // The name runs to the end of the line: ';', '}' and trailing blanks are part of it.
  for (ScriptChar c = script_getc_nonblank(compiler.reader); c != SCRIPT_END && c != '\n';
       c = script_getc(compiler.reader)) {
    append_script_char(compiler.reader, name, c);
  }
  unsigned char terminator = 0;
  buffer_append(name, &terminator, 1);
  const char* text = reinterpret_cast<const char*>(buffer_data(name));

  ScriptFile* entry = find_file_name(compiler.state.file_index, text, for_reading);
  if (entry == nullptr) {
    entry = static_cast<ScriptFile*>(alloc_checked(sizeof(ScriptFile)));
    entry->name = strdup_checked(text);
    entry->for_reading = for_reading;
    entry->reader_done = false;
    // A w file is created, and emptied, when the script is compiled, even if nothing is written.
    entry->stream = for_reading ? nullptr : open_output_file(compiler.inputs, entry->name);
    entry->next = compiler.state.file_list;
    compiler.state.file_list = entry;
    add_file_name(compiler.state.file_index, entry);
  }
  buffer_free(name);
  if (name_out != nullptr) *name_out = entry->name;
  if (stream_out != nullptr) *stream_out = entry->stream;
  return entry;
}

}  // namespace varn
