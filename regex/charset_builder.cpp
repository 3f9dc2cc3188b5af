// The character-set builder: bitmap bits for single-byte members, a sorted and merged list of
// code ranges for the rest, built in place in the program buffer.
// Tests: tests/regex/charset_builder_test.cpp.
#include "regex/charset_builder.h"

#include <cstring>
#include <iterator>

#include "regex/program_format.h"

namespace varn {
namespace {

bool is_class_member(CharClass cls, unsigned c) {
  const bool digit = c >= '0' && c <= '9';
  const bool upper = c >= 'A' && c <= 'Z';
  const bool lower = c >= 'a' && c <= 'z';
  switch (cls) {
    case CLASS_ALNUM:
      return digit || upper || lower;
    case CLASS_ALPHA:
      return upper || lower;
    case CLASS_BLANK:
      return c == ' ' || c == '\t';
    case CLASS_CNTRL:
      return c <= 0x1F || c == 0x7F;
    case CLASS_DIGIT:
      return digit;
    case CLASS_GRAPH:
      return c >= 0x21 && c <= 0x7E;
    case CLASS_LOWER:
      return lower;
    case CLASS_PRINT:
      return c >= 0x20 && c <= 0x7E;
    case CLASS_PUNCT:
      return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
             (c >= 0x7B && c <= 0x7E);
    case CLASS_SPACE:
      return (c >= 0x09 && c <= 0x0D) || c == ' ';
    case CLASS_UPPER:
      return upper;
    case CLASS_XDIGIT:
      return digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  }
  return false;
}

constexpr const char* class_names[] = {"alnum", "alpha", "blank", "cntrl", "digit", "graph",
                                       "lower", "print", "punct", "space", "upper", "xdigit"};
static_assert(std::size(class_names) == CLASS_XDIGIT + 1, "one name per class");

// Adds [start, end] (start <= end, both from the range-list part) to the list, merging every
// entry it overlaps or touches.
void add_to_list(CharCode start, CharCode end, unsigned char* operand) {
  const std::size_t n = charset_range_count(operand);
  unsigned char* ranges = charset_ranges_of(operand);
  // lo: first entry that ends at or after start - 1 (earlier ones end more than one code below).
  std::size_t lo = 0, top = n;
  while (lo < top) {
    const std::size_t mid = lo + (top - lo) / 2;
    if (charset_range_end(ranges, mid) + 1ull < start) {
      lo = mid + 1;
    } else {
      top = mid;
    }
  }
  // hi: first entry from lo on that starts more than one code after end.
  std::size_t hi = lo;
  top = n;
  while (hi < top) {
    const std::size_t mid = hi + (top - hi) / 2;
    if (charset_range_start(ranges, mid) > end + 1ull) {
      top = mid;
    } else {
      hi = mid + 1;
    }
  }
  if (hi > lo) {
    const CharCode first_start = charset_range_start(ranges, lo);
    const CharCode last_end = charset_range_end(ranges, hi - 1);
    if (first_start < start) start = first_start;
    if (last_end > end) end = last_end;
  }
  if (hi < n && hi != lo + 1) {
    std::memmove(charset_range_at(ranges, lo + 1), charset_range_at(ranges, hi),
                 CODE_RANGE_BYTES * (n - hi));
  }
  write_charset_range(ranges, lo, start, end);
  write_charset_range_count(operand, n + 1 - (hi - lo));
}

}  // namespace

bool charset_class_lookup(const unsigned char* name, std::size_t len, CharClass* out) {
  for (unsigned i = 0; i < std::size(class_names); ++i) {
    if (std::strlen(class_names[i]) == len && std::memcmp(class_names[i], name, len) == 0) {
      *out = static_cast<CharClass>(i);
      return true;
    }
  }
  return false;
}

void charset_start(unsigned char* operand) {
  set_charset_bitmap_length(operand, CHARSET_BITMAP_BYTES);
  std::memset(charset_bitmap_of(operand), 0, CHARSET_BITMAP_BYTES);
  write_charset_range_count(operand, 0);
}

int charset_add_range(CharCode start, CharCode end, SyntaxBits syntax, unsigned char* operand,
                      const unsigned char* fold_table) {
  if (start > end) return (syntax & SYN_REVERSED_RANGE_ERROR) != 0 ? REG_ERANGE : REG_SUCCESS;
  const CharCode limit = charset_bitmap_limit(current_ctype);
  if (start < limit) {
    const CharCode last = end < limit - 1 ? end : limit - 1;
    for (CharCode c = start; c <= last; ++c) {
      if (mb_trail_table[c] != 0) continue;
      charset_bitmap_set(operand, fold_table != nullptr ? fold_table[c] : c);
    }
    if (end < limit) return REG_SUCCESS;
    // The upper part of a range crossing the limit goes to the list, from the first code a
    // multi-byte character can have.
    start = current_ctype == UTF8 ? 0x80 : 0x8000;
    if (start > end) return REG_SUCCESS;  // nothing multi-byte between the limit and end
  }
  add_to_list(start, end, operand);
  return REG_SUCCESS;
}

void charset_add_class(CharClass cls, unsigned char* operand, const unsigned char* fold_table) {
  for (unsigned c = 0; c < 256; ++c) {
    if (is_class_member(cls, c)) charset_bitmap_set(operand, c);
  }
  if (fold_table != nullptr && (cls == CLASS_UPPER || cls == CLASS_LOWER)) {
    for (unsigned c = 'A'; c <= 'Z'; ++c) {
      charset_bitmap_set(operand, c);
      charset_bitmap_set(operand, c - 'A' + 'a');
    }
  }
}

std::size_t charset_finish(unsigned char* operand) {
  const unsigned char* bitmap = charset_bitmap_of(operand);
  std::size_t len = charset_bitmap_length(operand);
  while (len > 0 && bitmap[len - 1] == 0) --len;
  const std::size_t n = charset_range_count(operand);
  if (len < CHARSET_BITMAP_BYTES) {
    std::memmove(charset_bitmap_of(operand) + len, charset_count_field(operand),
                 charset_count_and_list_bytes(n));
  }
  set_charset_bitmap_length(operand, len);
  return charset_operand_length(operand);
}

}  // namespace varn
