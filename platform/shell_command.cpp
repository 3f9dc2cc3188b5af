// start_shell_command and finish_shell_command over popen and pclose, which run "/bin/sh -c" (on
// Windows _popen and _pclose, which run the command interpreter, "cmd.exe /c").
#include "platform/shell_command.h"

#include <stdio.h>

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

namespace varn {

#ifdef VARN_TEST_HOOKS
namespace {
const char* stand_in_output = nullptr;
}  // namespace

void replace_shell_for_test(const char* output_file) {
  stand_in_output = output_file;
}
#endif

std::FILE* start_shell_command(const char* command) {
#ifdef VARN_TEST_HOOKS
  if (stand_in_output != nullptr) return std::fopen(stand_in_output, "r");
#endif
  return popen(command, "r");
}

int finish_shell_command(std::FILE* stream) {
#ifdef VARN_TEST_HOOKS
  if (stand_in_output != nullptr) return std::fclose(stream);
#endif
  return pclose(stream);
}

}  // namespace varn
