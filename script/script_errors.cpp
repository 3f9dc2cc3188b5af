// The one table of script error texts, indexed by ScriptErrorCode and pinned to it below.
// Tests: tests/script/script_errors_test.cpp, tests/e2e/check_diagnostic_tables.py.
#include "script/script_errors.h"

#include "support/message_table.h"

namespace varn {
namespace {

// One row per code, in code order; the end-to-end check reads this table, one row a line.
constexpr MessageRow<ScriptErrorCode> script_error_rows[] = {
    {SE_MULTIBYTE_INCOMPLETE, "Multi-byte character incomplete"},
    {SE_UNKNOWN_COMMAND, "Unknown command: ``%c''"},
    {SE_NO_ADDRESSES, "Command doesn't take any addresses"},
    {SE_LABEL_NO_ADDRESSES, ": doesn't want any addresses"},
    {SE_CLOSE_BRACE_NO_ADDRESSES, "} doesn't want any addresses"},
    {SE_ONE_ADDRESS, "Command only uses one address"},
    {SE_EXTRA_CHARACTERS, "Extra characters after command"},
    {SE_UNEXPECTED_CLOSE_BRACE, "Unexpected `}'"},
    {SE_UNMATCHED_OPEN_BRACE, "Unmatched `{'"},
    {SE_UNEXPECTED_COMMA, "Unexpected ','"},
    {SE_MULTIPLE_BANGS, "Multiple '!'s"},
    {SE_MISSING_COMMAND, "Missing command"},
    {SE_UNTERMINATED_ADDRESS_REGEX, "Unterminated address regex"},
    {SE_NO_PREVIOUS_REGEX, "No previous regular expression"},
    {SE_UNTERMINATED_S, "Unterminated `s' command"},
    {SE_UNKNOWN_S_OPTION, "Unknown option to 's'"},
    {SE_S_MULTIPLE_NUMBERS, "multiple number options to 's' command"},
    {SE_S_ZERO_NUMBER, "number option to 's' command may not be zero"},
    {SE_UNTERMINATED_Y, "Unterminated `y' command"},
    {SE_Y_LENGTHS_DIFFER, "strings for y command are different lengths"},
    {SE_UNEXPECTED_EOF, "Unexpected End-of-file"},
    {SE_EXPECTED_STEP_NUMBER, "Expected a number after `+' or `~'"},
    {SE_SANDBOX_REFUSED, "e, r, w, R, W and the s flags e and w are disabled by --sandbox"},
    {SE_INVALID_ESCAPE, "Invalid escape `\\%c'"},
    {SE_NUL_IN_REGEX, "NUL byte in regular expression"},
};

// The enum numbers its codes from 0 without gaps, so SE_UNKNOWN_COMMAND is 1 and its text must be
// the second row, and SCRIPT_ERROR_COUNT is 25 for the 25 rows. A code added in the middle of the
// enum with its row put at the end stops the build here, instead of pairing later codes with their
// neighbours' messages.
static_assert(is_table_of_kinds(script_error_rows, SCRIPT_ERROR_COUNT),
              "row i of the table holds the text of code i, one row per code");

}  // namespace

// The text comes back unformatted. The rows of SE_UNKNOWN_COMMAND and SE_INVALID_ESCAPE hold a %c,
// so they belong with script_error_char, which uses the text as its snprintf format; script_error
// prints it through %s and would show the %c literally.
const char* script_error_text(int code) {
  return message_text(script_error_rows, code);
}

}  // namespace varn
