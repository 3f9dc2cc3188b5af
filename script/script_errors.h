// The script errors: one code per message and one table of their texts, which script_error
// formats with the position. Tests: tests/script/script_errors_test.cpp; every text is reached by
// an end-to-end row (tests/e2e/check_diagnostic_tables.py).
#pragma once

namespace varn {

// One code per script error text; SCRIPT_ERROR_COUNT closes the list. A new error gets a code
// here and its row in the table of script/script_errors.cpp, in the same place.
enum ScriptErrorCode : int {
  SE_MULTIBYTE_INCOMPLETE,        // a multi-byte character cut by the end of the chunk or a line
  SE_UNKNOWN_COMMAND,             // the text holds %c for the command character
  SE_NO_ADDRESSES,                // a command that takes none was given an address
  SE_LABEL_NO_ADDRESSES,          // ':' with an address
  SE_CLOSE_BRACE_NO_ADDRESSES,    // '}' with an address
  SE_ONE_ADDRESS,                 // a one-address command was given two
  SE_EXTRA_CHARACTERS,            // text after a complete command
  SE_UNEXPECTED_CLOSE_BRACE,      // '}' with no block open
  SE_UNMATCHED_OPEN_BRACE,        // a block still open at the end of the script
  SE_UNEXPECTED_COMMA,            // ',' with no first address
  SE_MULTIPLE_BANGS,              // '!' twice
  SE_MISSING_COMMAND,             // an address and no command
  SE_UNTERMINATED_ADDRESS_REGEX,  // /re without its closing delimiter
  SE_NO_PREVIOUS_REGEX,           // an empty regular expression before any other
  SE_UNTERMINATED_S,              // s without its closing delimiters
  SE_UNKNOWN_S_OPTION,            // a flag of s that does not exist
  SE_S_MULTIPLE_NUMBERS,          // two occurrence numbers on one s
  SE_S_ZERO_NUMBER,               // occurrence number 0
  SE_UNTERMINATED_Y,              // y without its closing delimiters
  SE_Y_LENGTHS_DIFFER,            // y strings of different character counts
  SE_UNEXPECTED_EOF,              // the script ended inside y's strings
  SE_EXPECTED_STEP_NUMBER,        // addr,+N or addr,~N without its number
  SE_SANDBOX_REFUSED,             // a file or command under --sandbox
  SE_INVALID_ESCAPE,              // a byte escape that gives no byte; the text holds %c for its letter
  SE_NUL_IN_REGEX,                // an escape gave a NUL byte inside a regular expression
  SCRIPT_ERROR_COUNT
};

// The message text of `code`, a constant for the whole run; null for a value outside the enum.
// Only the script reader's error functions read it.
const char* script_error_text(int code);

}  // namespace varn
