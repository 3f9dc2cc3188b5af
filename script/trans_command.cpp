// The strings of y and the table built from them: single-byte sources by index, larger ones as
// sorted (source, target) pairs. Tests: tests/script/program_structure_test.cpp.
#include <cstdint>
#include <cstring>

#include "charset/ctype.h"
#include "script/byte_escapes.h"
#include "script/command_arguments.h"
#include "script/command_parser.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"

namespace varn {

namespace {

// Entries 0..255 of a table: one per single-byte character.
constexpr std::size_t SINGLE_BYTE_ENTRIES = 256;

// Sorts the `count` pairs at `pairs` (source, target, source, target, ...) by source, unsigned
// ascending, keeping pairs of equal sources in their order: a bottom-up merge sort, so a long y
// string costs n log n and the scratch space comes from the checked heap.
void sort_pairs_stable(CharCode* pairs, std::size_t count) {
  if (count < 2) return;
  CharCode* scratch = static_cast<CharCode*>(alloc_checked(count * 2 * sizeof(CharCode)));
  CharCode* from = pairs;
  CharCode* to = scratch;
  for (std::size_t width = 1; width < count; width *= 2) {
    for (std::size_t left = 0; left < count; left += 2 * width) {
      std::size_t mid = left + width < count ? left + width : count;
      std::size_t right = mid + width < count ? mid + width : count;
      std::size_t i = left, j = mid, k = left;
      while (i < mid || j < right) {
        // Taking from the left run on equal sources keeps the merge stable.
        bool take_left = j >= right || (i < mid && from[2 * i] <= from[2 * j]);
        std::size_t pick = take_left ? i++ : j++;
        to[2 * k] = from[2 * pick];
        to[2 * k + 1] = from[2 * pick + 1];
        ++k;
      }
    }
    CharCode* swap = from;
    from = to;
    to = swap;
  }
  if (from != pairs) std::memcpy(pairs, from, count * 2 * sizeof(CharCode));
  free_checked(scratch);
}

}  // namespace

void parse_y_command(ScriptCompiler& compiler, ScriptCommand* command) {
  ScriptChar delimiter = script_getc(compiler.reader);
  GrowBuffer* source = read_delimited(compiler.reader, delimiter, false, false);
  if (source == nullptr) script_error(compiler.reader, SE_UNTERMINATED_Y);
  const unsigned char* bytes = buffer_data(source);
  std::size_t length = buffer_length(source);

  // Each source character takes at least one byte, so 2 * length slots hold every pair.
  if (length > (SIZE_MAX / sizeof(CharCode) - SINGLE_BYTE_ENTRIES) / 2) {
    fatal_error(FK_NO_MEMORY);
  }
  std::size_t capacity = SINGLE_BYTE_ENTRIES + 2 * length;
  CharCode* codes = static_cast<CharCode*>(alloc_checked(capacity * sizeof(CharCode)));
  for (std::size_t i = 0; i < SINGLE_BYTE_ENTRIES; ++i) codes[i] = static_cast<CharCode>(i);
  std::size_t slot = SINGLE_BYTE_ENTRIES;

  std::size_t n = mb_char_count(bytes, length);
  const unsigned char* p = bytes;
  for (std::size_t k = 0; k < n; ++k) {
    ScriptChar c = script_getc(compiler.reader);
    if (c == delimiter) script_error(compiler.reader, SE_Y_LENGTHS_DIFFER);
    if (c == '\n') {
      // Given back so that the error names the line of the y command.
      savchar(compiler.reader, c);
      script_error(compiler.reader, SE_UNTERMINATED_Y);
    }
    // In the second string a backslash takes the next character as it is, unless it makes an
    // escape: \n a newline, a byte escape its byte (the delimiter is never an escape letter).
    if (c == '\\') {
      c = script_getc(compiler.reader);
      if (c != delimiter && typed_escapes_on()) {
        int byte = c == 'n' ? '\n' : read_byte_escape(compiler.reader, c);
        if (byte >= 0) c = byte;
      }
    }
    if (c == SCRIPT_END) script_error(compiler.reader, SE_UNEXPECTED_EOF);
    CharCode from = mb_fetch(p, &p);
    if (from < SINGLE_BYTE_ENTRIES) {
      codes[from] = static_cast<CharCode>(c);
    } else {
      codes[slot] = from;
      codes[slot + 1] = static_cast<CharCode>(c);
      slot += 2;
    }
  }
  codes = static_cast<CharCode*>(realloc_checked(codes, slot * sizeof(CharCode)));
  TransTable* table = static_cast<TransTable*>(alloc_checked(sizeof(TransTable)));
  table->codes = codes;
  table->pair_count = (slot - SINGLE_BYTE_ENTRIES) / 2;
  table->map_ready = false;
  sort_pairs_stable(codes + SINGLE_BYTE_ENTRIES, table->pair_count);
  command->arg.trans = table;
  buffer_free(source);

  if (script_getc(compiler.reader) != delimiter) script_error(compiler.reader, SE_EXTRA_CHARACTERS);
  expect_command_end(compiler);
}

}  // namespace varn
