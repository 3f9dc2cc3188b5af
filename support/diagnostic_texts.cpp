// The tables of the fatal-error, warning and usage-error texts, indexed by kind and pinned to it
// below. Tests: tests/support/fatal_error_test.cpp, tests/e2e/check_diagnostic_tables.py.
#include "support/diagnostic_texts.h"

#include <cstddef>
#include <cstdio>

#include "support/message_table.h"

namespace varn {
namespace {

// One row per kind, in kind order; the end-to-end check reads these tables, one row a line.
constexpr MessageRow<FatalKind> fatal_rows[] = {
    {FK_MEMORY_EXHAUSTED, "Memory exhausted"},
    {FK_NO_MEMORY, "Couldn't allocate memory"},
    {FK_NO_MEMORY_TO_GROW, "Couldn't re-allocate memory"},
    {FK_OPEN_FAILED, "Couldn't open file %s"},
    {FK_OUTPUT_IS_INPUT, "Couldn't open file %s: it is also an input file"},
    {FK_WRITE_FAILED, "couldn't write %s item%s to %s: %s"},
    {FK_READ_FAILED, "read error on %s: %s"},
    {FK_INPUT_READ_FAILED, "input read error: %s"},
    {FK_FLUSH_FAILED, "Couldn't flush %s"},
    {FK_CLOSE_FAILED, "Couldn't close %s"},
    {FK_RENAME_FAILED, "couldn't rename %s to %s: %s"},
    {FK_BACKUP_IS_FILE, "couldn't edit %s: the backup name is the file itself"},
    {FK_COPY_FAILED, "couldn't create a new copy of %s: %s"},
    {FK_COMMAND_FAILED, "Couldn't run command %s: %s"},
    {FK_INVALID_LINE_LENGTH, "invalid line length: %s"},
    {FK_INVALID_JOB_COUNT, "invalid number of jobs: %s"},
    {FK_NO_LABEL, "Can't find label for jump to '%s'"},
    {FK_BAD_COMMAND, "INTERNAL ERROR: Bad cmd %s"},
    {FK_BAD_ADDRESS, "INTERNAL ERROR: bad address type"},
    {FK_BAD_PUSHBACK, "Called savchar() with unexpected pushback (%s)"},
    {FK_BAD_REGEX_CODE, "internal error: regular-expression error code %s"},
    {FK_BAD_OPCODE, "internal error: opcode %s in a regular-expression program"},
    // The historical spelling stays: scripts and users match on it.
    {FK_CMDLINE_NO_MEMORY, "not enought memory.\r\n"},
};

constexpr MessageRow<WarningKind> warning_rows[] = {
    {WK_CANT_READ, "can't read %s: %s"},
    {WK_NOT_REGULAR_FILE, "couldn't edit %s: not a regular file"},
};

constexpr MessageRow<UsageErrorKind> usage_error_rows[] = {
    {UE_AMBIGUOUS, "%s: option `%s' is ambiguous\n"},
    {UE_LONG_TAKES_NO_ARGUMENT, "%s: option `--%s' doesn't allow an argument\n"},
    {UE_TAKES_NO_ARGUMENT, "%s: option `%c%s' doesn't allow an argument\n"},
    {UE_REQUIRES_ARGUMENT, "%s: option `%s' requires an argument\n"},
    {UE_UNRECOGNIZED_LONG, "%s: unrecognized option `--%s'\n"},
    {UE_UNRECOGNIZED, "%s: unrecognized option `%c%s'\n"},
    {UE_SHORT_REQUIRES_ARGUMENT, "%s: option requires an argument -- %c\n"},
    {UE_W_AMBIGUOUS, "%s: option `-W %s' is ambiguous\n"},
    {UE_W_TAKES_NO_ARGUMENT, "%s: option `-W %s' doesn't allow an argument\n"},
    {UE_ILLEGAL_OPTION, "%s: illegal option -- %c\n"},
    {UE_INVALID_OPTION, "%s: invalid option -- %c\n"},
    {UE_UNKNOWN_CTYPE, "%s: unknown ctype\n"},
};

// Row i of each table holds the text of kind i, and every kind has its row.
static_assert(is_table_of_kinds(fatal_rows, FATAL_KIND_COUNT));
static_assert(is_table_of_kinds(warning_rows, WARNING_KIND_COUNT));
static_assert(is_table_of_kinds(usage_error_rows, USAGE_ERROR_COUNT));

}  // namespace

const char* fatal_text(int kind) {
  return message_text(fatal_rows, kind);
}

const char* warning_text(int kind) {
  return message_text(warning_rows, kind);
}

const char* usage_error_text(int kind) {
  return message_text(usage_error_rows, kind);
}

NumberText decimal_text(long long value) {
  NumberText out;
  std::snprintf(out.text, sizeof out.text, "%lld", value);
  return out;
}

NumberText hex_text(unsigned value) {
  NumberText out;
  std::snprintf(out.text, sizeof out.text, "%x", value);
  return out;
}

}  // namespace varn
