// Entry point of varn: the start-up sequence, one step per line, then the run and the shutdown.
// The options are data in driver/option_table.cpp. Tests: tests/e2e/cases_driver.py.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "charset/ctype.h"
#include "dos/cmdline_options.h"
#include "dos/command_line.h"
#include "dos/dos_context.h"
#include "driver/command_line_prescan.h"
#include "driver/option_parser.h"
#include "driver/option_table.h"
#include "exec/execution_cycle.h"
#include "exec/output.h"
#include "exec/parallel_run.h"
#include "platform/directory_listing.h"
#include "platform/open_stream_limit.h"
#include "platform/standard_descriptors.h"
#include "platform/stream_modes.h"
#include "platform/system_ctype.h"
#include "script/input_files.h"
#include "script/script_compiler.h"
#include "support/checked_io.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"
#include "support/fault_injection.h"
#include "support/run_settings.h"

namespace {

using namespace varn;

// Turns on OPT_DOT_RULES and OPT_LONG_NAME_SEARCH; every other switch keeps its default.
constexpr std::uint32_t STARTUP_OPTION_BITS = OPT_DOT_RULES | OPT_LONG_NAME_SEARCH;
static_assert(STARTUP_OPTION_BITS == 0x00020100);

// Takes the program name from the program path: the text after its last ':' or '/' (the path
// itself is advanced there, so the option parser's messages show the same text).
void set_program_name(char** argv) {
  const char* name = argv[0];
  for (const char* p = argv[0]; *p != '\0'; ++p) {
    if (*p == ':' || *p == '/') name = p + 1;
  }
  argv[0] += name - argv[0];
  program_name = argv[0];
}

// Selects the character set named by `keyword`, or reports it and ends with the usage text.
void select_ctype(const char* keyword) {
  int kind = ctype_keyword_kind(keyword);
  if (kind < 0) {
    std::fprintf(stderr, usage_error_text(UE_UNKNOWN_CTYPE), keyword);
    show_usage(EXIT_FATAL);
  }
  ctype_select(static_cast<unsigned>(kind));
}

// --sandbox, --posix, -E and -b hold for every chunk of the script, also those given before them,
// and chunks are compiled as their options are met (a w file is created then): so they are taken
// from the silent scan made before any chunk (-b: every file and standard stream in binary mode).
void apply_whole_script_options(const CommandLinePrescan& found) {
  if (found.sandbox) sandbox_mode = true;
  if (found.posix) posix_mode = true;
  if (found.extended) extended_regex = true;
  if (found.binary) use_binary_streams();
}

// Reads the argument of -l (and -j): decimal digits only, without overflow. False when it is
// anything else.
bool read_line_length(const char* text, std::size_t* length) {
  if (*text == '\0') return false;
  std::size_t value = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
    std::size_t digit = static_cast<std::size_t>(*text - '0');
    if (value > (SIZE_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  *length = value;
  return true;
}

// Reads every option with `scan`, compiling each script chunk with `compiler` the moment its option
// is met; then, without any chunk, the first operand is the script. Returns the program so far; the
// input files begin at scan.next_arg_index.
CommandBlock* read_options(ScriptCompiler& compiler, OptionScan& scan, int argc, char** argv) {
  CommandBlock* program = nullptr;
  bool have_script = false;
  for (;;) {
    // Long options follow "--" only.
    int option =
        next_option_step(scan, argc, argv, SHORT_OPTIONS, long_option_table, nullptr, false);
    if (option == -1) break;
    const char* argument = scan.option_argument;
    switch (option) {
      case 'n':
        autoprint_off = true;
        break;
      case 'r':
        extended_regex = true;
        regex_check_mode = true;
        break;
      case 'e':
        program = compile_script_text(compiler, program, argument);
        have_script = true;
        break;
      case 'f':
        program = compile_script_file(compiler, program, argument);
        have_script = true;
        break;
      case 'W': {
        const char* keyword = nullptr;
        if (!split_ctype_argument(argument, &keyword)) show_usage(EXIT_FATAL);
        select_ctype(keyword);
        break;
      }
      case 'T':
        select_ctype(argument);
        break;
      case LONG_SANDBOX:
        break;  // taken by apply_whole_script_options
      case LONG_DEBUG:
        debug_mode = true;
        break;
      case 'E':
        break;  // taken by apply_whole_script_options
      case 's':
        separate_files = true;
        break;
      case 'i':
        in_place = true;
        separate_files = true;
        in_place_suffix = argument != nullptr && argument[0] != '\0' ? argument : nullptr;
        break;
      case 'z':
        null_data = true;
        break;
      case 'u':
        unbuffered = true;
        break;
      case 'l':
        if (!read_line_length(argument, &list_line_length)) {
          fatal_error(FK_INVALID_LINE_LENGTH, argument);
        }
        break;
      case 'j':
        if (!read_line_length(argument, &job_count) || job_count > MAX_JOBS) {
          fatal_error(FK_INVALID_JOB_COUNT, argument);
        }
        break;
      case LONG_POSIX:
        break;  // taken by apply_whole_script_options
      case 'b':
        break;  // taken by apply_whole_script_options
      case 'V':
        show_version();
      case 'h':
        show_usage(EXIT_OK);
      default:
        show_usage(EXIT_FATAL);
    }
  }
  if (!have_script) {
    if (scan.next_arg_index >= argc) show_usage(EXIT_FATAL);
    program = compile_script_text(compiler, program, argv[scan.next_arg_index++]);
  }
  return program;
}

}  // namespace

int main(int argc, char** argv) {
  reserve_standard_descriptors();
  allow_many_open_streams();
  arm_faults_from_environment();
  install_new_handler();
  buffer_standard_output();
  ctype_select(system_ctype_kind());
  DosContext dos;  // the state of rebuilding the command line, for the next three steps
  cmdline_options_modify(dos, STARTUP_OPTION_BITS, STARTUP_OPTION_BITS);
  if (found_names_keep_case()) cmdline_options_modify(dos, OPT_LOWER_MATCHES, 0);
  build_arguments(dos, &argc, &argv);
  set_program_name(argv);
  strict_posix = std::getenv("POSIXLY_CORRECT") != nullptr;
  const CommandLinePrescan found = prescan_command_line(argc, argv);
  ScriptCompiler compiler;  // the state of compiling the script, for the next four steps
  note_input_files(compiler.inputs, found.inputs);
  apply_whole_script_options(found);
  OptionScan options;
  CommandBlock* program = read_options(compiler, options, argc, argv);
  program = finish_program(compiler, program);
  RunOutcome outcome = process_input(*program, argv + options.next_arg_index);
  close_output_files(compiler);
  close_checked(stdout);
  // A status given to q or Q holds over the status of unreadable inputs.
  if (outcome.quit_status >= 0) return outcome.quit_status;
  return outcome.unreadable != 0 ? EXIT_INPUT_MISSING : EXIT_OK;
}
