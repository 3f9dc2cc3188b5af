// The character-set builder: bitmap bits for single-byte members, a sorted and merged list of
// code ranges for the rest, built in place in the program buffer.
// Tests: tests/regex/charset_builder_test.cpp.
#include "regex/charset_builder.h"

#include <cstring>
#include <iterator>

#include "regex/program_format.h"

namespace varn {
namespace {

// Working layout: the count follows the full bitmap.
unsigned char* count_field(unsigned char* operand) {
  return operand + 1 + CHARSET_BITMAP_BYTES;
}
unsigned char* range_at(unsigned char* operand, std::size_t i) {
  return count_field(operand) + 2 + CODE_RANGE_BYTES * i;
}
std::size_t read_count(const unsigned char* field) {
  return static_cast<std::size_t>(field[0] | (field[1] << 8));
}
void write_count(unsigned char* field, std::size_t n) {
  field[0] = static_cast<unsigned char>(n & 0xFF);
  field[1] = static_cast<unsigned char>((n >> 8) & 0xFF);
}
void set_bit(unsigned char* operand, unsigned c) {
  operand[1 + (c >> 3)] = static_cast<unsigned char>(operand[1 + (c >> 3)] | (1u << (c & 7)));
}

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
  const std::size_t n = read_count(count_field(operand));
  // lo: first entry that ends at or after start - 1 (earlier ones end more than one code below).
  std::size_t lo = 0, top = n;
  while (lo < top) {
    const std::size_t mid = lo + (top - lo) / 2;
    if (read_code32(range_at(operand, mid) + 4) + 1ull < start) {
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
    if (read_code32(range_at(operand, mid)) > end + 1ull) {
      top = mid;
    } else {
      hi = mid + 1;
    }
  }
  if (hi > lo) {
    const CharCode first_start = read_code32(range_at(operand, lo));
    const CharCode last_end = read_code32(range_at(operand, hi - 1) + 4);
    if (first_start < start) start = first_start;
    if (last_end > end) end = last_end;
  }
  if (hi < n && hi != lo + 1) {
    std::memmove(range_at(operand, lo + 1), range_at(operand, hi), CODE_RANGE_BYTES * (n - hi));
  }
  write_code32(range_at(operand, lo), start);
  write_code32(range_at(operand, lo) + 4, end);
  write_count(count_field(operand), n + 1 - (hi - lo));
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
  operand[0] = static_cast<unsigned char>(CHARSET_BITMAP_BYTES);
  std::memset(operand + 1, 0, CHARSET_BITMAP_BYTES + 2);
}

int charset_add_range(CharCode start, CharCode end, SyntaxBits syntax, unsigned char* operand,
                      const unsigned char* fold_table) {
  if (start > end) return (syntax & SYN_REVERSED_RANGE_ERROR) != 0 ? REG_ERANGE : REG_SUCCESS;
  const CharCode limit = charset_bitmap_limit(current_ctype);
  if (start < limit) {
    const CharCode last = end < limit - 1 ? end : limit - 1;
    for (CharCode c = start; c <= last; ++c) {
      if (mb_trail_table[c] != 0) continue;
      set_bit(operand, fold_table != nullptr ? fold_table[c] : c);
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
    if (is_class_member(cls, c)) set_bit(operand, c);
  }
  if (fold_table != nullptr && (cls == CLASS_UPPER || cls == CLASS_LOWER)) {
    for (unsigned c = 'A'; c <= 'Z'; ++c) {
      set_bit(operand, c);
      set_bit(operand, c - 'A' + 'a');
    }
  }
}

std::size_t charset_finish(unsigned char* operand) {
  std::size_t len = operand[0];
  while (len > 0 && operand[len] == 0) --len;  // operand[len] is the last covered bitmap byte
  const std::size_t n = read_count(count_field(operand));
  if (len < CHARSET_BITMAP_BYTES) {
    std::memmove(operand + 1 + len, count_field(operand), 2 + CODE_RANGE_BYTES * n);
  }
  operand[0] = static_cast<unsigned char>(len);
  return 1 + len + 2 + CODE_RANGE_BYTES * n;
}

}  // namespace varn
