// The long-option parser: one call returns one option; operands are moved behind the options in
// the default order. Messages are formatted only here. Tests: tests/driver/option_parser_test.cpp.
#include "driver/option_parser.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "support/diagnostic_texts.h"

namespace varn {

namespace {

bool is_operand(const char* element) {
  return element[0] != '-' || element[1] == '\0';
}

// Writes one report, when reports are on. The format is the table's text of `kind`; outside text
// only ever comes in as its arguments.
void report(const OptionScan& scan, UsageErrorKind kind, ...) {
  if (scan.report_option_errors == 0) return;
  std::va_list args;
  va_start(args, kind);
  std::vfprintf(scan.messages != nullptr ? scan.messages : stderr, usage_error_text(kind), args);
  va_end(args);
}

char* end_of(char* text) {
  return text + std::strlen(text);
}

// The result of looking a name up in the long table.
struct LongLookup {
  const LongOptionSpec* found = nullptr;
  int index = -1;
  bool ambiguous = false;
  bool exact = false;
};

// Walks the entries of the table whose `added` mark equals `added` for `name` (its first `len`
// bytes): an exact match stops the walk; otherwise the first entry beginning with the name is
// chosen and any further one makes the name ambiguous.
LongLookup look_up_tier(const LongOptionSpec* table, const char* name, std::size_t len,
                        bool added) {
  LongLookup result;
  for (int i = 0; table[i].name != nullptr; ++i) {
    if (table[i].added != added) continue;
    if (std::strncmp(table[i].name, name, len) != 0) continue;
    if (std::strlen(table[i].name) == len) {
      result.found = &table[i];
      result.index = i;
      result.exact = true;
      return result;
    }
    if (result.found == nullptr) {
      result.found = &table[i];
      result.index = i;
    } else {
      result.ambiguous = true;
    }
  }
  return result;
}

// Entries marked `added` take part only when no other entry begins with the name.
LongLookup look_up(const LongOptionSpec* table, const char* name, std::size_t len) {
  LongLookup result = look_up_tier(table, name, len, false);
  if (result.found == nullptr) result = look_up_tier(table, name, len, true);
  return result;
}

int missing_argument_result(const char* option_string) {
  return option_string[0] == ':' ? ':' : '?';
}

// Finishes a found long option: index out-parameter, then either the store or the code.
int deliver(const LongLookup& hit, int* long_index) {
  if (long_index != nullptr) *long_index = hit.index;
  if (hit.found->store_to != nullptr) {
    *hit.found->store_to = hit.found->code;
    return 0;
  }
  return hit.found->code;
}

// The long option in the element at next_arg_index, whose name starts at scan_position.
// Returns the result, or -2 when nothing matched and the element is to be read as short options.
int long_option(OptionScan& scan, int argc, char** argv, const char* option_string,
                const LongOptionSpec* long_options, int* long_index, bool single_dash) {
  char* element = argv[scan.next_arg_index];
  char* name = scan.scan_position;
  char* name_end = name;
  while (*name_end != '\0' && *name_end != '=') ++name_end;
  LongLookup hit = look_up(long_options, name, static_cast<std::size_t>(name_end - name));

  if (hit.ambiguous && !hit.exact) {
    report(scan, UE_AMBIGUOUS, argv[0], element);
    scan.scan_position = end_of(scan.scan_position);
    ++scan.next_arg_index;
    scan.failed_option_char = 0;
    return '?';
  }
  if (hit.found != nullptr) {
    ++scan.next_arg_index;
    if (*name_end == '=') {
      if (hit.found->argument_mode != ARG_NONE) {
        scan.option_argument = name_end + 1;
      } else {
        if (element[1] == '-') {
          report(scan, UE_LONG_TAKES_NO_ARGUMENT, argv[0], hit.found->name);
        } else {
          report(scan, UE_TAKES_NO_ARGUMENT, argv[0], element[0], hit.found->name);
        }
        scan.scan_position = end_of(scan.scan_position);
        scan.failed_option_char = hit.found->code;
        return '?';
      }
    } else if (hit.found->argument_mode == ARG_REQUIRED) {
      if (scan.next_arg_index < argc) {
        scan.option_argument = argv[scan.next_arg_index++];
      } else {
        report(scan, UE_REQUIRES_ARGUMENT, argv[0], element);
        scan.scan_position = end_of(scan.scan_position);
        scan.failed_option_char = hit.found->code;
        return missing_argument_result(option_string);
      }
    }
    scan.scan_position = end_of(scan.scan_position);
    return deliver(hit, long_index);
  }

  if (single_dash && element[1] != '-' &&
      std::strchr(option_string, *scan.scan_position) != nullptr) {
    return -2;
  }
  if (element[1] == '-') {
    report(scan, UE_UNRECOGNIZED_LONG, argv[0], scan.scan_position);
  } else {
    report(scan, UE_UNRECOGNIZED, argv[0], element[0], scan.scan_position);
  }
  static char empty_text[] = "";
  scan.scan_position = empty_text;
  ++scan.next_arg_index;
  scan.failed_option_char = 0;
  return '?';
}

// "-W name" and "-W name=value" for an option character declared with ';'.
int w_long_form(OptionScan& scan, int argc, char** argv, const char* option_string,
                const LongOptionSpec* long_options, int* long_index, char c) {
  if (*scan.scan_position != '\0') {
    scan.option_argument = scan.scan_position;
    ++scan.next_arg_index;
  } else if (scan.next_arg_index == argc) {
    report(scan, UE_SHORT_REQUIRES_ARGUMENT, argv[0], c);
    scan.failed_option_char = c;
    return missing_argument_result(option_string);
  } else {
    scan.option_argument = argv[scan.next_arg_index++];
  }
  char* text = scan.option_argument;
  scan.scan_position = text;
  if (long_options == nullptr) {
    scan.scan_position = nullptr;
    return 'W';
  }
  char* name_end = text;
  while (*name_end != '\0' && *name_end != '=') ++name_end;
  LongLookup hit = look_up(long_options, text, static_cast<std::size_t>(name_end - text));
  if (hit.ambiguous && !hit.exact) {
    report(scan, UE_W_AMBIGUOUS, argv[0], text);
    scan.scan_position = end_of(text);
    return '?';
  }
  if (hit.found == nullptr) {
    scan.scan_position = nullptr;
    return 'W';
  }
  // The name was found: the text after -W is no longer the option's argument.
  scan.option_argument = nullptr;
  if (*name_end == '=') {
    if (hit.found->argument_mode == ARG_NONE) {
      report(scan, UE_W_TAKES_NO_ARGUMENT, argv[0], hit.found->name);
      scan.scan_position = end_of(text);
      return '?';
    }
    scan.option_argument = name_end + 1;
  } else if (hit.found->argument_mode == ARG_REQUIRED) {
    if (scan.next_arg_index < argc) {
      scan.option_argument = argv[scan.next_arg_index++];
    } else {
      report(scan, UE_REQUIRES_ARGUMENT, argv[0], argv[scan.next_arg_index - 1]);
      scan.scan_position = end_of(text);
      return missing_argument_result(option_string);
    }
  }
  scan.scan_position = end_of(text);
  return deliver(hit, long_index);
}

// The short option at scan_position.
int short_option(OptionScan& scan, int argc, char** argv, const char* option_string,
                 const LongOptionSpec* long_options, int* long_index) {
  char c = *scan.scan_position++;
  if (*scan.scan_position == '\0') ++scan.next_arg_index;
  const char* entry = std::strchr(option_string, c);
  if (entry == nullptr || c == ':') {
    if (scan.posixly_correct) {
      report(scan, UE_ILLEGAL_OPTION, argv[0], c);
    } else {
      report(scan, UE_INVALID_OPTION, argv[0], c);
    }
    scan.failed_option_char = static_cast<unsigned char>(c);
    return '?';
  }
  if (entry[1] == ';')
    return w_long_form(scan, argc, argv, option_string, long_options, long_index, c);
  if (entry[1] == ':' && entry[2] == ':') {
    if (*scan.scan_position != '\0') {
      scan.option_argument = scan.scan_position;
      ++scan.next_arg_index;
    }
    scan.scan_position = nullptr;
    return static_cast<unsigned char>(c);
  }
  if (entry[1] == ':') {
    int result = static_cast<unsigned char>(c);
    if (*scan.scan_position != '\0') {
      scan.option_argument = scan.scan_position;
      ++scan.next_arg_index;
    } else if (scan.next_arg_index == argc) {
      report(scan, UE_SHORT_REQUIRES_ARGUMENT, argv[0], c);
      scan.failed_option_char = static_cast<unsigned char>(c);
      result = missing_argument_result(option_string);
    } else {
      scan.option_argument = argv[scan.next_arg_index++];
    }
    scan.scan_position = nullptr;
    return result;
  }
  return static_cast<unsigned char>(c);
}

}  // namespace

void move_operands_after_options(OptionScan& scan, char** argv) {
  int bottom = scan.operand_run_start;
  int middle = scan.operand_run_end;
  int top = scan.next_arg_index;
  while (top > middle && middle > bottom) {
    if (top - middle > middle - bottom) {
      int n = middle - bottom;
      for (int i = 0; i < n; ++i) std::swap(argv[bottom + i], argv[top - n + i]);
      top -= n;
    } else {
      int n = top - middle;
      for (int i = 0; i < n; ++i) std::swap(argv[bottom + i], argv[middle + i]);
      bottom += n;
    }
  }
  scan.operand_run_start += scan.next_arg_index - scan.operand_run_end;
  scan.operand_run_end = scan.next_arg_index;
}

int next_option_step(OptionScan& scan, int argc, char** argv, const char* option_string,
                     const LongOptionSpec* long_options, int* long_index, bool single_dash) {
  scan.option_argument = nullptr;

  // A new scan. The order mark '-' or '+' is skipped in every call.
  char mark = option_string[0];
  if (mark == '-' || mark == '+') ++option_string;
  if (scan.next_arg_index == 0 || !scan.scan_started) {
    if (scan.next_arg_index == 0) scan.next_arg_index = 1;
    scan.operand_run_start = scan.operand_run_end = scan.next_arg_index;
    scan.scan_position = nullptr;
    scan.posixly_correct = std::getenv("POSIXLY_CORRECT") != nullptr;
    if (mark == '-') {
      scan.scan_order = ORDER_OPERANDS_IN_PLACE;
    } else if (mark == '+' || scan.posixly_correct) {
      scan.scan_order = ORDER_STOP_AT_OPERAND;
    } else {
      scan.scan_order = ORDER_REORDER;
    }
    scan.scan_started = true;
  }

  // Advance to the next element.
  if (scan.scan_position == nullptr || *scan.scan_position == '\0') {
    int& next = scan.next_arg_index;
    if (scan.operand_run_end > next) scan.operand_run_end = next;
    if (scan.operand_run_start > next) scan.operand_run_start = next;

    if (scan.scan_order == ORDER_REORDER) {
      if (scan.operand_run_start != scan.operand_run_end && scan.operand_run_end != next) {
        move_operands_after_options(scan, argv);
      } else if (scan.operand_run_end != next) {
        scan.operand_run_start = next;
      }
      while (next < argc && is_operand(argv[next])) ++next;
      scan.operand_run_end = next;
    }

    if (next < argc && std::strcmp(argv[next], "--") == 0) {
      ++next;
      if (scan.operand_run_start != scan.operand_run_end && scan.operand_run_end != next) {
        move_operands_after_options(scan, argv);
      } else if (scan.operand_run_start == scan.operand_run_end) {
        scan.operand_run_start = next;
      }
      scan.operand_run_end = argc;
      next = argc;
    }

    if (next == argc) {
      if (scan.operand_run_start != scan.operand_run_end) next = scan.operand_run_start;
      return -1;
    }
    if (is_operand(argv[next])) {
      if (scan.scan_order == ORDER_STOP_AT_OPERAND) return -1;
      scan.option_argument = argv[next++];
      return 1;
    }
    scan.scan_position = argv[next] + 1 + (long_options != nullptr && argv[next][1] == '-' ? 1 : 0);
  }

  // Long options.
  if (long_options != nullptr) {
    const char* element = argv[scan.next_arg_index];
    if (element[1] == '-' || (single_dash && (element[2] != '\0' ||
                                              std::strchr(option_string, element[1]) == nullptr))) {
      int result =
          long_option(scan, argc, argv, option_string, long_options, long_index, single_dash);
      if (result != -2) return result;
    }
  }

  // Short options. A ':' right after the order mark is not an option character.
  return short_option(scan, argc, argv, option_string, long_options, long_index);
}

}  // namespace varn
