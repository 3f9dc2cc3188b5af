// The command parser: addresses, '!', the letter and its argument, one function per command
// family, and the chunk entry points; s, y, r and w arguments come from command_arguments.h.
// Tests: tests/script/program_structure_test.cpp, tests/script/script_errors_test.cpp.
#include "script/command_parser.h"

#include <cstring>

#include "script/command_arguments.h"
#include "script/compiler_state.h"
#include "script/script_compiler.h"
#include "support/checked_memory.h"
#include "support/run_settings.h"

namespace varn {

namespace {

bool is_digit(ScriptChar c) {
  return c >= '0' && c <= '9';
}

// The white space skipped between commands.
bool is_space(ScriptChar c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void add_byte(GrowBuffer* buffer, unsigned char b) {
  buffer_append(buffer, &b, 1);
}

[[noreturn]] void unknown_command(ScriptCompiler& compiler, ScriptChar c) {
  script_error_char(compiler.reader, SE_UNKNOWN_COMMAND, c);
}

// '#': a comment to the end of the line. The slot is not kept. A first line "#n" of the first
// chunk turns automatic printing off, whatever follows on that line.
void parse_comment(ScriptCompiler& compiler, const ScriptCommand* command) {
  if (command->from_addr.kind != AK_NONE) script_error(compiler.reader, SE_NO_ADDRESSES);
  ScriptChar c = script_getc(compiler.reader);
  if (c == 'n' && at_quiet_marker(compiler.reader)) autoprint_off = true;
  while (c != '\n' && c != SCRIPT_END) c = script_getc(compiler.reader);
}

// ':', 'b' and 't': the label, recorded for finish_program. The character that ended the label is
// read again as the start of the next command.
void parse_label_command(ScriptCompiler& compiler, const ScriptCommand* command,
                         CommandBlock* block) {
  if (command->letter == ':') {
    if (command->from_addr.kind != AK_NONE) script_error(compiler.reader, SE_LABEL_NO_ADDRESSES);
    read_label_argument(compiler, &compiler.state.label_list, block, block->count);
  } else {
    read_label_argument(compiler, &compiler.state.jump_list, block, block->count);
  }
}

// The commands without an argument. '=' takes at most one address unless the extensions are on;
// q and Q always take at most one, and may be followed by an exit status (an extension).
void parse_plain_command(ScriptCompiler& compiler, ScriptCommand* command) {
  char letter = command->letter;
  bool one_address = letter == 'q' || letter == 'Q' || (letter == '=' && posix_mode);
  if (one_address && command->to_addr.kind != AK_NONE) {
    script_error(compiler.reader, SE_ONE_ADDRESS);
  }
  if ((letter == 'q' || letter == 'Q')) {
    command->arg.exit_status = -1;
    if (!posix_mode) {
      ScriptChar c = script_getc_nonblank(compiler.reader);
      if (is_digit(c)) {
        command->arg.exit_status =
            static_cast<int>(script_read_number(compiler.reader, c) & 0x7fffffffu);
      } else {
        savchar(compiler.reader, c);
      }
    }
  }
  if (letter == 'l') {
    // l N: the wrap width for this command, over -l; 0 never wraps.
    command->arg.line_length = -1;
    if (!posix_mode) {
      ScriptChar c = script_getc_nonblank(compiler.reader);
      if (is_digit(c)) {
        command->arg.line_length = script_read_number(compiler.reader, c);
      } else {
        savchar(compiler.reader, c);
      }
    }
  }
  expect_command_end(compiler);
}

// 'a', 'i' and 'c': a backslash, the end of the line (or of the chunk), then the text. With the
// extensions on, the text may also start on the command's own line: "a text" (blanks before the
// text skipped) or "a\text" (kept as written), and a and i take two addresses.
void parse_text_command(ScriptCompiler& compiler, const ScriptCommand* command,
                        CommandBlock* block) {
  if (posix_mode && command->letter != 'c' && command->to_addr.kind != AK_NONE) {
    script_error(compiler.reader, SE_ONE_ADDRESS);
  }
  ScriptChar c = script_getc_nonblank(compiler.reader);
  if (c == '\\') {
    c = script_getc(compiler.reader);
    if (c != '\n' && c != SCRIPT_END) {
      if (posix_mode) script_error(compiler.reader, SE_EXTRA_CHARACTERS);
      savchar(compiler.reader, c);
      c = '\n';  // any character but the end: the text follows at once
    }
  } else if (posix_mode || c == '\n' || c == SCRIPT_END) {
    script_error(compiler.reader, SE_EXTRA_CHARACTERS);
  } else {
    savchar(compiler.reader, c);
    c = '\n';
  }
  read_text_argument(compiler, block, block->count, c);
}

// Refuses, under --sandbox, a command that reads or writes a named file or runs a command.
void check_sandbox(ScriptCompiler& compiler) {
  if (sandbox_mode) script_error(compiler.reader, SE_SANDBOX_REFUSED);
}

// 'r', 'R' (at most one address without the extensions for r) and 'w', 'W': a file name to the
// end of the line.
void parse_file_command(ScriptCompiler& compiler, ScriptCommand* command) {
  check_sandbox(compiler);
  char letter = command->letter;
  if (letter == 'r' && posix_mode && command->to_addr.kind != AK_NONE) {
    script_error(compiler.reader, SE_ONE_ADDRESS);
  }
  bool for_reading = letter == 'r' || letter == 'R';
  ScriptFile* entry = read_file_argument(compiler, for_reading, &command->arg.file_name,
                                         for_reading ? nullptr : &command->arg.stream);
  if (letter == 'R') command->arg.file = entry;
}

// 'e': the command line to the end of the script line, or none (then the pattern space is run).
void parse_run_command(ScriptCompiler& compiler, ScriptCommand* command) {
  check_sandbox(compiler);
  ScriptChar c = script_getc_nonblank(compiler.reader);
  if (c == SCRIPT_END || c == '\n') return;
  if (c == ';' || c == '}' || c == '#') {
    savchar(compiler.reader, c);
    expect_command_end(compiler);
    return;
  }
  GrowBuffer* text = buffer_new();
  for (; c != SCRIPT_END && c != '\n'; c = script_getc(compiler.reader))
    append_script_char(compiler.reader, text, c);
  add_byte(text, 0);
  command->arg.command = strdup_checked(reinterpret_cast<const char*>(buffer_data(text)));
  buffer_free(text);
}

// 'v': does nothing; an optional version word after it is read and ignored.
void parse_version_command(ScriptCompiler& compiler) {
  ScriptChar c = script_getc_nonblank(compiler.reader);
  while (c != SCRIPT_END && c != '\n' && c != ' ' && c != '\t' && c != ';' && c != '}' &&
         c != '#') {
    c = script_getc(compiler.reader);
  }
  savchar(compiler.reader, c);
  expect_command_end(compiler);
}

// '{': stored in the current block at once, then its own block becomes current, so the new
// block's resume_index is the index after the '{'.
CommandBlock* open_block(ScriptCompiler& compiler, ScriptCommand* command, CommandBlock* block) {
  block->count += 1;
  CommandBlock* inner = new_block(block, script_position(compiler.reader));
  command->arg.block = inner;
  return inner;
}

// '}': the last command of its block; the parent becomes current.
CommandBlock* close_block(ScriptCompiler& compiler, const ScriptCommand* command,
                          CommandBlock* block) {
  if (block->parent == nullptr) script_error(compiler.reader, SE_UNEXPECTED_CLOSE_BRACE);
  if (command->from_addr.kind != AK_NONE)
    script_error(compiler.reader, SE_CLOSE_BRACE_NO_ADDRESSES);
  expect_command_end(compiler);
  block->count += 1;
  free_checked(block->opened_at);
  block->opened_at = nullptr;
  return block->parent;
}

// With the extensions on, the second address may be +N (the N lines after the first) or ~N (up to
// the next multiple of N). Returns false when `c` starts neither.
bool parse_relative_address(ScriptCompiler& compiler, AddressSpec* address, ScriptChar c) {
  if (posix_mode || (c != '+' && c != '~')) return false;
  ScriptChar d = script_getc_nonblank(compiler.reader);
  if (!is_digit(d)) script_error(compiler.reader, SE_EXPECTED_STEP_NUMBER);
  address->kind = c == '+' ? AK_PLUS : AK_MULTIPLE;
  address->value = script_read_number(compiler.reader, d);
  return true;
}

// Reads the addresses and '!' of `command`; returns the character that should be the letter.
ScriptChar parse_addresses(ScriptCompiler& compiler, ScriptCommand* command, ScriptChar c) {
  if (parse_address(compiler, &command->from_addr, c)) {
    c = script_getc_nonblank(compiler.reader);
    if (c == ',') {
      c = script_getc_nonblank(compiler.reader);
      if (!parse_relative_address(compiler, &command->to_addr, c) &&
          !parse_address(compiler, &command->to_addr, c)) {
        script_error(compiler.reader, SE_UNEXPECTED_COMMA);
      }
      c = script_getc_nonblank(compiler.reader);
      // 0,/re/ is a range already open before the first line, so the expression may end it on
      // line 1. Without the extensions a range from line 0 never opens.
      if (!posix_mode && command->from_addr.kind == AK_LINE && command->from_addr.value == 0 &&
          command->to_addr.kind == AK_REGEX) {
        command->in_range = true;
      }
    }
  }
  if (c == '!') {
    command->negated = true;
    c = script_getc_nonblank(compiler.reader);
    if (c == '!') script_error(compiler.reader, SE_MULTIPLE_BANGS);
  }
  return c;
}

// The letters that exist only as extensions; under --posix they are unknown commands.
bool is_extension_letter(ScriptChar c) {
  return c == 'e' || c == 'F' || c == 'Q' || c == 'R' || c == 'T' || c == 'v' || c == 'W' ||
         c == 'z';
}

// A terminated copy of the bytes of `text`.
char* copy_text(GrowBuffer* text) {
  std::size_t n = buffer_length(text);
  char* copy = static_cast<char*>(alloc_checked(n + 1));
  if (n != 0) std::memcpy(copy, buffer_data(text), n);
  copy[n] = '\0';
  return copy;
}

}  // namespace

bool parse_address(ScriptCompiler& compiler, AddressSpec* address, ScriptChar c) {
  if (is_digit(c)) {
    std::uint32_t first = script_read_number(compiler.reader, c);
    ScriptChar d = script_getc_nonblank(compiler.reader);
    if (d == '~') {
      std::uint32_t step =
          script_read_number(compiler.reader, script_getc_nonblank(compiler.reader));
      if (step != 0) {
        address->kind = AK_STEP;
        address->start = first;
        address->first = first;
        address->value = step;
        return true;
      }
      // A step of 0 is the single line `first`; the '~' stays consumed.
    } else {
      savchar(compiler.reader, d);
    }
    address->kind = AK_LINE;
    address->value = first;
    return true;
  }
  if (c == '/' || c == '\\') {
    ScriptChar delimiter = c == '/' ? '/' : script_getc(compiler.reader);
    GrowBuffer* text = read_delimited(compiler.reader, delimiter, true, true);
    if (text == nullptr) script_error(compiler.reader, SE_UNTERMINATED_ADDRESS_REGEX);
    // I ignores case; with the extensions on, M makes ^ and $ match at newlines too, and the two
    // may be combined in either order.
    std::uint8_t flags = 0;
    for (;;) {
      ScriptChar d = script_getc_nonblank(compiler.reader);
      if (d == 'I' && (flags & RF_ICASE) == 0 && (!posix_mode || flags == 0)) {
        flags |= RF_ICASE;
      } else if (d == 'M' && (flags & RF_MULTILINE) == 0 && !posix_mode) {
        flags |= RF_MULTILINE;
      } else {
        savchar(compiler.reader, d);
        break;
      }
    }
    address->kind = AK_REGEX;
    address->delimiter = delimiter;
    address->regex_flags = flags;
    address->regex =
        build_regex(compiler, text, (flags & RF_ICASE) != 0, true, (flags & RF_MULTILINE) != 0);
    address->source = copy_text(text);  // after a successful compilation, which adds a 0 byte
    buffer_free(text);
    return true;
  }
  if (c == '$') {
    address->kind = AK_LAST;
    return true;
  }
  return false;
}

void expect_command_end(ScriptCompiler& compiler) {
  ScriptChar c = script_getc_nonblank(compiler.reader);
  if (c == SCRIPT_END || c == '\n' || c == ';') return;
  // With the extensions on, a `}` or a comment may follow a command directly; it is read again
  // as the next command.
  if (!posix_mode && (c == '}' || c == '#')) {
    savchar(compiler.reader, c);
    return;
  }
  script_error(compiler.reader, SE_EXTRA_CHARACTERS);
}

void read_text_argument(ScriptCompiler& compiler, CommandBlock* block, std::size_t index,
                        ScriptChar c) {
  CompilerState& state = compiler.state;
  if (block != nullptr) {
    if (state.unfinished_text != nullptr) buffer_free(state.unfinished_text);
    state.unfinished_text = buffer_new();
    TextArg& target = block->commands[index].arg.text;
    target.text = nullptr;
    target.length = 0;
    state.unfinished_block = block;
    state.unfinished_index = index;
    if (c == SCRIPT_END) return;  // the text comes from the next chunk
  }
  GrowBuffer* text = state.unfinished_text;
  for (;;) {
    c = script_getc(compiler.reader);
    if (c == SCRIPT_END || c == '\n') break;
    if (c == '\\') {
      c = script_getc(compiler.reader);
      if (c == SCRIPT_END) {
        // The chunk ends in a backslash: the text goes on with the next chunk's first line.
        add_byte(text, '\n');
        return;
      }
    }
    append_script_char(compiler.reader, text, c);
  }
  add_byte(text, '\n');
  TextArg& target = state.unfinished_block->commands[state.unfinished_index].arg.text;
  target.length = buffer_length(text);
  target.text = static_cast<unsigned char*>(memdup_checked(buffer_data(text), target.length));
  buffer_free(text);
  state.unfinished_text = nullptr;
  state.unfinished_block = nullptr;
}

void read_label_argument(ScriptCompiler& compiler, LabelRef** list, CommandBlock* block,
                         std::size_t index) {
  GrowBuffer* name = buffer_new();
  ScriptChar c = script_getc_nonblank(compiler.reader);
  while (c != SCRIPT_END && c != '\n' && c != ' ' && c != '\t' && c != ';' && c != '}') {
    append_script_char(compiler.reader, name, c);
    c = script_getc(compiler.reader);
  }
  savchar(compiler.reader, c);
  add_byte(name, 0);
  LabelRef* label = static_cast<LabelRef*>(alloc_checked(sizeof(LabelRef)));
  label->block = block;
  label->index = index;
  label->name = strdup_checked(reinterpret_cast<const char*>(buffer_data(name)));
  block->commands[index].arg.label = strdup_checked(label->name);
  label->next = *list;
  *list = label;
  buffer_free(name);
}

CommandBlock* compile_chunk(ScriptCompiler& compiler, CommandBlock* block) {
  CompilerState& state = compiler.state;
  if (block == nullptr) block = state.current_block;  // a caller that did not keep the program
  if (block == nullptr) {
    block = new_block(nullptr, script_position(compiler.reader));
    state.top_block = block;
  }
  if (state.unfinished_text != nullptr) read_text_argument(compiler, nullptr, 0, '\n');
  for (;;) {
    ScriptChar c = script_getc(compiler.reader);
    while (c == ';' || is_space(c)) c = script_getc(compiler.reader);
    if (c == SCRIPT_END) break;

    ScriptCommand* command = take_command_slot(block);
    c = parse_addresses(compiler, command, c);
    command->letter = static_cast<char>(static_cast<unsigned>(c) & 0xffu);
    if (posix_mode && is_extension_letter(c)) unknown_command(compiler, c);
    switch (c) {
      case '#':
        parse_comment(compiler, command);
        continue;  // the slot is reused by the next command
      case ':':
      case 'b':
      case 't':
      case 'T':
        parse_label_command(compiler, command, block);
        break;
      case '=':
      case 'q':
      case 'Q':
      case 'D':
      case 'F':
      case 'G':
      case 'H':
      case 'N':
      case 'P':
      case 'd':
      case 'g':
      case 'h':
      case 'l':
      case 'n':
      case 'p':
      case 'x':
      case 'z':
        parse_plain_command(compiler, command);
        break;
      case 'a':
      case 'i':
      case 'c':
        parse_text_command(compiler, command, block);
        break;
      case 'r':
      case 'R':
      case 'w':
      case 'W':
        parse_file_command(compiler, command);
        break;
      case 'e':
        parse_run_command(compiler, command);
        break;
      case 'v':
        parse_version_command(compiler);
        break;
      case 's':
        parse_s_command(compiler, command);
        break;
      case 'y':
        parse_y_command(compiler, command);
        break;
      case '{':
        block = open_block(compiler, command, block);
        continue;  // counted already
      case '}':
        block = close_block(compiler, command, block);
        continue;  // counted in the block it closed
      case SCRIPT_END:
        script_error(compiler.reader, SE_MISSING_COMMAND);
      default:
        unknown_command(compiler, c);
    }
    block->count += 1;
  }
  state.current_block = block;
  return block;
}

namespace {

// Compiles the chunk the reader has just begun, then ends it.
CommandBlock* compile_begun_chunk(ScriptCompiler& compiler, CommandBlock* program) {
  program = compile_chunk(compiler, program);
  end_chunk(compiler.reader);
  return program;
}

}  // namespace

CommandBlock* compile_script_text(ScriptCompiler& compiler, CommandBlock* program,
                                  const char* text) {
  begin_text_chunk(compiler.reader, text);
  return compile_begun_chunk(compiler, program);
}

CommandBlock* compile_script_file(ScriptCompiler& compiler, CommandBlock* program,
                                  const char* name) {
  begin_file_chunk(compiler.reader, name);
  return compile_begun_chunk(compiler, program);
}

}  // namespace varn
