// The long-option parser: short options from an option string, long options from a table of
// LongOptionSpec records, abbreviations, three scan orders and the parser's own messages.
// Tests: tests/driver/option_parser_test.cpp.
#pragma once

#include <cstdio>

namespace varn {

enum ArgumentMode : int { ARG_NONE = 0, ARG_REQUIRED = 1, ARG_OPTIONAL = 2 };

// One long option. A table of them ends with an entry whose `name` is null.
struct LongOptionSpec {
  const char* name;   // the long name without dashes
  int argument_mode;  // ArgumentMode
  int* store_to;      // when not null, `code` is stored here and the parser returns 0
  int code;           // returned for the option (or stored through `store_to`)
  // An option added after the first table. A name is looked up among the other entries first, and
  // among the added ones only when it matches none of them, so an abbreviation that named one of
  // the first options (--s for silent, --r for rxtest) still names it.
  bool added = false;
};

// How operands mixed with options are treated during one scan.
enum ScanOrder : int {
  ORDER_STOP_AT_OPERAND = 0,    // the options end at the first operand
  ORDER_REORDER = 1,            // operands are passed over and moved behind the options
  ORDER_OPERANDS_IN_PLACE = 2,  // each operand is returned in turn as code 1
};

// The state of a scan, owned by whoever scans: the start-up keeps one for the options of the run
// (its next_arg_index then tells where the operands begin), the prescan and the tests their own.
struct OptionScan {
  int next_arg_index = 1;           // next element to examine; 0 makes the next call start a scan
  char* option_argument = nullptr;  // argument of the option just returned, or the operand (code 1)
  int report_option_errors = 1;     // nonzero: bad options are reported
  int failed_option_char = '?';   // option character or long code of the last failure (0: unknown)
  char* scan_position = nullptr;  // next character inside the current element; null: none
  int operand_run_start = 1;      // the operands passed over so far: [start, end)
  int operand_run_end = 1;
  ScanOrder scan_order = ORDER_REORDER;
  bool scan_started = false;
  bool posixly_correct = false;   // POSIXLY_CORRECT existed when the scan started
  std::FILE* messages = nullptr;  // where reports go; null means standard error
};

// One step of the parser over `argv[0..argc)`: returns -1 when the options are exhausted (the
// operands then start at scan.next_arg_index), a short option's character, a long option's code
// (its table index stored through `long_index` when not null), 0 after storing a code through
// `store_to`, 1 for an operand in ORDER_OPERANDS_IN_PLACE, '?' for a bad option (reported as
// "<argv[0]>: ..." when report_option_errors is nonzero), ':' for a missing argument when the
// option string begins with ':' (after its order mark), or 'W' for an unknown name after a "W;"
// option. `long_options` may be null; `single_dash` lets long options follow a single '-'. The
// element pointers of `argv` are reordered; the texts are never written.
int next_option_step(OptionScan& scan, int argc, char** argv, const char* option_string,
                     const LongOptionSpec* long_options, int* long_index, bool single_dash);

// Exchanges the operands [operand_run_start, operand_run_end) with the options found after them,
// [operand_run_end, next_arg_index), keeping the order inside each block, and moves the run bounds
// to follow the operands. Allocates nothing.
void move_operands_after_options(OptionScan& scan, char** argv);

}  // namespace varn
