// The structural program checker used by tests and fuzzing. Tests:
// tests/regex/program_check_test.cpp.
#include "regex/program_check.h"

#include <vector>

#include "regex/program_format.h"

namespace varn {
namespace {

// Decides whether a byte program is well formed without running it. One pass steps through the
// instructions and marks where each begins; a second pass tests operands against those marks.
// Splitting the work lets a forward jump be tested, since its target is already marked by then.
// Checking stops at the first fault, which is returned as an address and a constant text.
ProgramProblem problem(std::size_t at, const char* reason) {
  return {false, at, reason};
}

// Charset invariants; null when they hold.
const char* charset_fault(const unsigned char* operand) {
  // The length is a stored byte, so it can claim up to 255 and has to be tested before the last
  // bitmap byte is looked at.
  const std::size_t bitmap = charset_bitmap_length(operand);
  if (bitmap > CHARSET_BITMAP_BYTES) return "bitmap longer than 32 bytes";
  if (bitmap > 0 && charset_bitmap(operand)[bitmap - 1] == 0) return "trailing zero bitmap byte";
  const unsigned char* ranges = charset_ranges(operand);
  for (std::size_t i = 0; i < charset_range_count(operand); ++i) {
    if (charset_range_start(ranges, i) > charset_range_end(ranges, i)) return "reversed range";
    // Touching counts as a fault: after a range ending at 0x8110, a start of 0x8111 is refused and
    // 0x8112 passes. The sum is made in unsigned long long so that an end of 0xFFFFFFFF does not
    // wrap to 0.
    if (i > 0 && charset_range_end(ranges, i - 1) + 1ull >= charset_range_start(ranges, i)) {
      return "ranges unsorted, overlapping or touching";
    }
  }
  return nullptr;
}

}  // namespace

ProgramProblem check_program(const unsigned char* program, std::size_t length) {
  if (length > MAX_PROGRAM_SIZE) return problem(0, "program longer than the limit");
  // One entry more than there are bytes, because a jump may target the program end.
  std::vector<bool> starts(length + 1, false);
  starts[length] = true;
  for (std::size_t at = 0; at < length;) {
    const std::size_t n = instruction_length(program, length, at);
    // A length of 0 covers two faults, so the opcode row is looked up again to tell them apart.
    // Stopping here also keeps the walk from standing still.
    if (n == 0) {
      return problem(at, opcode_info(program[at]) == nullptr ? "unknown opcode"
                                                             : "instruction runs past the end");
    }
    starts[at] = true;
    at += n;
  }
  for (std::size_t at = 0; at < length; at += instruction_length(program, length, at)) {
    // The first pass proved that every opcode has a row and every operand lies inside the program,
    // so the pointer is not tested and the accessors can read freely.
    const OpcodeInfo& info = *opcode_info(program[at]);
    const auto in_program = [length](std::ptrdiff_t t) {
      return t >= 0 && static_cast<std::size_t>(t) <= length;
    };
    switch (info.shape) {
      case SHAPE_NONE:
        break;
      case SHAPE_EXACT:
        if (exact_length(program, at) == 0) return problem(at, "empty literal");
        break;
      case SHAPE_CHARSET:
        if (const char* fault = charset_fault(charset_operand(program, at))) {
          return problem(at, fault);
        }
        break;
      case SHAPE_GROUP:
        if (group_number(program, at) == 0) return problem(at, "group number 0");
        break;
      case SHAPE_BACKREF:
        if (backref_group(program, at) < 1 || backref_group(program, at) > 9) {
          return problem(at, "bad back reference");
        }
        break;
      case SHAPE_JUMP:
      case SHAPE_JUMP_COUNT: {
        const std::ptrdiff_t t = jump_target(program, at);
        if (!in_program(t) || !starts[static_cast<std::size_t>(t)]) {
          return problem(at, "jump target not an instruction start");
        }
        if (info.code == OP_DUMMY_FAIL_JUMP && jump_offset_at(program, at) != 3) {
          return problem(at, "dummy failure jump offset not 3");
        }
        if (info.shape == SHAPE_JUMP_COUNT && read_count16(program, at) < 0) {
          return problem(at, "negative count");
        }
        break;
      }
      case SHAPE_SET_NUMBER: {
        // The target is the count operand, 3 bytes into the OP_SUCCEED_N or OP_JUMP_N.
        const std::ptrdiff_t t =
            jump_target(program, at) - static_cast<std::ptrdiff_t>(JUMP_LENGTH);
        // Unlike a jump, this target may not be the program end, because the opcode there is read.
        // With OP_SET_NUMBER_AT at 0 and OP_SUCCEED_N at 5, the offset 5 gives 0 + 3 + 5 = 8, the
        // count, and taking off 3 gives 5.
        if (t < 0 || !in_program(t) || static_cast<std::size_t>(t) >= length ||
            !starts[static_cast<std::size_t>(t)] ||
            (program[t] != OP_SUCCEED_N && program[t] != OP_JUMP_N)) {
          return problem(at, "set-number target not a count");
        }
        if (read_count16(program, at) < 0) return problem(at, "negative value");
        break;
      }
    }
  }
  return {true, 0, nullptr};
}

}  // namespace varn
