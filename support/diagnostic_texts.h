// The texts of the fatal errors, warnings and usage errors: one kind per message and one table of
// texts per family, which fatal_error, warning and the option parser format.
// Tests: tests/support/fatal_error_test.cpp; every text a user can meet is reached by an
// end-to-end row (tests/e2e/check_diagnostic_tables.py).
#pragma once

namespace varn {

// One kind per run-ending message; FATAL_KIND_COUNT closes the list. A text holds "%s" where a
// detail (a name, a reason, a number already written out) goes in, at most four of them. A new
// message gets a kind here and its row in support/diagnostic_texts.cpp, in the same place.
enum FatalKind : int {
  FK_MEMORY_EXHAUSTED,     // the regular-expression engine ran out of memory
  FK_NO_MEMORY,            // an allocation failed
  FK_NO_MEMORY_TO_GROW,    // a reallocation failed, or a size would overflow
  FK_OPEN_FAILED,          // the file name
  FK_OUTPUT_IS_INPUT,      // a w file that is also an input file; the file name
  FK_WRITE_FAILED,         // the item count, "s" or "", the stream name, the reason
  FK_READ_FAILED,          // the stream name, the reason
  FK_INPUT_READ_FAILED,    // the reason
  FK_FLUSH_FAILED,         // the stream name
  FK_CLOSE_FAILED,         // the stream name
  FK_RENAME_FAILED,        // the old name, the new name, the reason
  FK_BACKUP_IS_FILE,       // -i whose backup name is the edited file; the file name
  FK_COPY_FAILED,          // -i could not create its copy; the file name, the reason
  FK_COMMAND_FAILED,       // the command line, the reason
  FK_INVALID_LINE_LENGTH,  // -l's argument
  FK_INVALID_JOB_COUNT,    // -j's argument
  FK_NO_LABEL,             // a b, t or T to a label that does not exist; the label
  FK_BAD_COMMAND,          // internal: a command letter the executor does not know
  FK_BAD_ADDRESS,          // internal: an address type the executor does not know
  FK_BAD_PUSHBACK,         // internal: the script reader's push-back; the byte in hexadecimal
  FK_BAD_REGEX_CODE,       // internal: regerror given no code of the engine; the code
  FK_BAD_OPCODE,           // internal: the matcher met an opcode it does not know; the opcode
  // Written whole by cmdline_fatal (dos/cmdline_memory.h) after "xargs: ", with status 1, since
  // the command line is rebuilt before the run's own streams exist; not by fatal_error.
  FK_CMDLINE_NO_MEMORY,
  FATAL_KIND_COUNT
};

// One kind per message after which the run goes on.
enum WarningKind : int {
  WK_CANT_READ,         // an input or r file that cannot be read; the name, the reason
  WK_NOT_REGULAR_FILE,  // -i given something other than a regular file; the name
  WARNING_KIND_COUNT
};

// One kind per usage error: a bad option or option argument, after which the usage text follows
// and the run ends with status 4. These texts are whole printf formats, of the program's own:
// each names its conversions, the program name first. Only the option parser and the entry point
// write them.
enum UsageErrorKind : int {
  UE_AMBIGUOUS,                // the option as given
  UE_LONG_TAKES_NO_ARGUMENT,   // the long name
  UE_TAKES_NO_ARGUMENT,        // the dash, the long name (a long option given with one dash)
  UE_REQUIRES_ARGUMENT,        // the option as given
  UE_UNRECOGNIZED_LONG,        // the name after "--"
  UE_UNRECOGNIZED,             // the dash, the name
  UE_SHORT_REQUIRES_ARGUMENT,  // the option letter
  UE_W_AMBIGUOUS,              // the text after -W
  UE_W_TAKES_NO_ARGUMENT,      // the long name after -W
  UE_ILLEGAL_OPTION,           // the option letter, under POSIXLY_CORRECT
  UE_INVALID_OPTION,           // the option letter
  UE_UNKNOWN_CTYPE,            // the keyword; it stands where the program name would
  USAGE_ERROR_COUNT
};

// The text of `kind`, a constant for the whole run; null for a value outside the enum. Only the
// functions of support/fatal_error.cpp, the writers of usage errors and the tests read them.
const char* fatal_text(int kind);
const char* warning_text(int kind);
const char* usage_error_text(int kind);

// A number written out as a detail of a message, in a buffer of its own (no allocation).
struct NumberText {
  char text[24];
};
NumberText decimal_text(long long value);
NumberText hex_text(unsigned value);

}  // namespace varn
