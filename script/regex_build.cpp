// build_regex: every regular expression of the script is compiled here, with the run's syntax
// choice, the empty-means-previous rule and the reporting of bad expressions. Relies on
// regex/regex_api.h. Tests: tests/script/script_errors_test.cpp, program_structure_test.cpp.
#include <cstdio>
#include <cstring>

#include "regex/regex_api.h"
#include "script/command_arguments.h"
#include "script/compiler_state.h"
#include "script/script_compiler.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {

PatternBuffer* build_regex(ScriptCompiler& compiler, GrowBuffer* text, bool ignore_case,
                           bool no_sub, bool multiline) {
  PatternBuffer* pattern = static_cast<PatternBuffer*>(alloc_checked(sizeof(PatternBuffer)));
  std::memset(static_cast<void*>(pattern), 0, sizeof(PatternBuffer));
  if (buffer_length(text) != 0) {
    unsigned char terminator = 0;
    buffer_append(text, &terminator, 1);
    free_checked(compiler.state.previous_regex);
    compiler.state.previous_regex =
        strdup_checked(reinterpret_cast<const char*>(buffer_data(text)));
  } else if (compiler.state.previous_regex == nullptr) {
    script_error(compiler.reader, SE_NO_PREVIOUS_REGEX);
  }
  int flags = 0;
  if (ignore_case) flags |= REG_ICASE;
  if (no_sub) flags |= REG_NOSUB;
  if (multiline) flags |= REG_NEWLINE;
  if (extended_regex) flags |= REG_EXTENDED;
  int code = regcomp(pattern, compiler.state.previous_regex, flags);
  // A pattern that could not get memory is no bad pattern: the run ends as any exhausted heap does.
  if (code == REG_ESPACE) fatal_error(FK_MEMORY_EXHAUSTED);
  if (code != 0) {
    if (regex_check_mode) report_bad_regexp(compiler.state.previous_regex);
    script_regex_error(compiler.reader, code);
  }
  return pattern;
}

}  // namespace varn
