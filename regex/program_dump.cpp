// The readable program listing used by tests and debugging. Tests:
// tests/regex/program_dump_test.cpp.
#include "regex/program_dump.h"

#include <cstdio>

#include "regex/program_format.h"

namespace varn {
namespace {

// Turns a program into text by stepping from instruction to instruction and letting the operand
// shape choose what follows the opcode name. The helpers append to one string that the caller
// receives whole. Operand values are printed as stored, without judging them, so a program with a
// wrong jump target can still be listed.
void append_hex_byte(std::string& out, unsigned c) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", c & 0xFF);
  out += text;
}

void append_text_byte(std::string& out, unsigned c) {
  if (c >= 0x20 && c <= 0x7E && c != '\'' && c != '\\') {
    out += static_cast<char>(c);
  } else {
    append_hex_byte(out, c);
  }
}

void append_member(std::string& out, unsigned c) {
  // Space is escaped here, unlike in literal text, because it separates members, and '-' because
  // it joins the ends of a run. A quote needs no escape, as sets are not quoted.
  if (c > 0x20 && c <= 0x7E && c != '\\' && c != '-') {
    out += static_cast<char>(c);
  } else {
    append_hex_byte(out, c);
  }
}

void append_number(std::string& out, long long v) {
  out += std::to_string(v);
}

void append_code(std::string& out, CharCode code) {
  char text[16];
  // Four digits are a minimum, not a limit: 0x1F600 is printed in full.
  std::snprintf(text, sizeof text, "0x%04lX", static_cast<unsigned long>(code));
  out += text;
}

void append_charset(std::string& out, const unsigned char* operand) {
  // Codes past the stored bitmap length read as absent, so all 256 can be asked about even when
  // the bitmap was shortened.
  for (unsigned c = 0; c < 256; ++c) {
    if (!charset_bitmap_has(operand, c)) continue;
    unsigned last = c;
    while (last + 1 < 256 && charset_bitmap_has(operand, last + 1)) ++last;
    out += ' ';
    append_member(out, c);
    if (last != c) {
      out += '-';
      append_member(out, last);
    }
    // Resumes after the run: for a, b and c, `c` goes from 97 to 99 and the loop continues at 100.
    c = last;
  }
  const unsigned char* ranges = charset_ranges(operand);
  for (std::size_t i = 0; i < charset_range_count(operand); ++i) {
    out += ' ';
    append_code(out, charset_range_start(ranges, i));
    if (charset_range_end(ranges, i) != charset_range_start(ranges, i)) {
      out += '-';
      append_code(out, charset_range_end(ranges, i));
    }
  }
}

}  // namespace

std::string dump_program(const unsigned char* program, std::size_t length) {
  std::string out;
  std::size_t at = 0;
  while (at < length) {
    const std::size_t n = instruction_length(program, length, at);
    append_number(out, static_cast<long long>(at));
    // Without a length the next instruction cannot be found, so the listing ends here and keeps
    // the lines already made.
    if (n == 0) {
      out += " bad instruction\n";
      break;
    }
    const OpcodeInfo& info = *opcode_info(program[at]);
    out += ' ';
    out += info.name;
    switch (info.shape) {
      case SHAPE_NONE:
        break;
      case SHAPE_EXACT:
        out += " '";
        for (std::size_t i = 0; i < exact_length(program, at); ++i)
          append_text_byte(out, exact_text(program, at)[i]);
        out += '\'';
        break;
      case SHAPE_CHARSET:
        append_charset(out, charset_operand(program, at));
        break;
      case SHAPE_GROUP:
        out += ' ';
        append_number(out, group_number(program, at));
        out += ' ';
        append_number(out, group_inner_count(program, at));
        break;
      case SHAPE_BACKREF:
        out += ' ';
        append_number(out, backref_group(program, at));
        break;
      case SHAPE_JUMP:
        out += " -> ";
        // The target is signed and printed as computed, so a corrupt offset can show as a negative
        // address.
        append_number(out, jump_target(program, at));
        break;
      case SHAPE_JUMP_COUNT:
      // For OP_SET_NUMBER_AT the address shown is that of the count itself, 3 bytes into the
      // instruction it belongs to, so look for the line whose address is 3 lower.
      case SHAPE_SET_NUMBER:
        out += " -> ";
        append_number(out, jump_target(program, at));
        out += info.shape == SHAPE_JUMP_COUNT ? " count " : " value ";
        append_number(out, read_count16(program, at));
        break;
    }
    out += '\n';
    at += n;
  }
  return out;
}

}  // namespace varn
