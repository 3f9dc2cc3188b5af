// The four trail-length tables, the set in force, decoding, encoding and counting of one
// multi-byte character, and the end of a run of whole characters. Tests:
// tests/charset/ctype_test.cpp.
#include "charset/ctype.h"

#include <array>
#include <cstring>

namespace varn {

namespace {

using TrailTable = std::array<std::uint8_t, 256>;

// One row of a table: bytes first..last have `trail` trailing bytes.
struct TrailRange {
  unsigned first;
  unsigned last;
  std::uint8_t trail;
};

// Builds a table at compile time from rows that cover 00-FF; bytes not listed get 0.
template <std::size_t N>
constexpr TrailTable make_table(const TrailRange (&rows)[N]) {
  TrailTable table{};
  for (const TrailRange& row : rows) {
    for (unsigned b = row.first; b <= row.last; ++b) table[b] = row.trail;
  }
  return table;
}

// Every byte is a character of its own.
constexpr TrailRange ascii_rows[] = {{0x00, 0xFF, 0}};
// Every byte from 80 up leads a two-byte character, except 8F, which leads a three-byte one.
constexpr TrailRange euc_rows[] = {
    {0x00, 0x7F, 0}, {0x80, 0x8E, 1}, {0x8F, 0x8F, 2}, {0x90, 0xFF, 1}};
// The half-width range A0-DF is single-byte.
constexpr TrailRange sjis_rows[] = {
    {0x00, 0x7F, 0}, {0x80, 0x9F, 1}, {0xA0, 0xDF, 0}, {0xE0, 0xFF, 1}};
// A stray continuation byte 80-BF is a character of its own; FE and FF lead six bytes like FC.
constexpr TrailRange utf8_rows[] = {{0x00, 0x7F, 0}, {0x80, 0xBF, 0}, {0xC0, 0xDF, 1},
                                    {0xE0, 0xEF, 2}, {0xF0, 0xF7, 3}, {0xF8, 0xFB, 4},
                                    {0xFC, 0xFF, 5}};

constexpr TrailTable ascii_table = make_table(ascii_rows);
constexpr TrailTable euc_table = make_table(euc_rows);
constexpr TrailTable sjis_table = make_table(sjis_rows);
constexpr TrailTable utf8_table = make_table(utf8_rows);

// Indexed by CtypeKind.
constexpr const TrailTable* tables[] = {&ascii_table, &euc_table, &sjis_table, &utf8_table};
static_assert(sizeof tables / sizeof tables[0] == UTF8 + 1, "one table per character set");

// The most trailing bytes a lead byte of a table announces.
constexpr std::size_t max_trail_of(const TrailTable& table) {
  std::size_t most = 0;
  for (std::uint8_t t : table) most = t > most ? t : most;
  return most;
}

// Whether every lead byte of a table announces exactly one trailing byte.
constexpr bool one_trail_leads(const TrailTable& table) {
  for (std::uint8_t t : table) {
    if (t > 1) return false;
  }
  return true;
}

// Indexed by CtypeKind, as `tables`.
constexpr std::size_t max_trails[] = {max_trail_of(ascii_table), max_trail_of(euc_table),
                                      max_trail_of(sjis_table), max_trail_of(utf8_table)};
constexpr bool one_trail[] = {one_trail_leads(ascii_table), one_trail_leads(euc_table),
                              one_trail_leads(sjis_table), one_trail_leads(utf8_table)};
static_assert(max_trails[ASCII] == 0 && max_trails[SJIS] == 1 && max_trails[UTF8] == 5);
static_assert(one_trail[SJIS] && !one_trail[EUC] && !one_trail[UTF8]);

// Lead marks of a UTF8 sequence of n bytes, indexed by n (2..6).
constexpr unsigned char utf8_lead_mark[] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

}  // namespace

CtypeKind current_ctype = ASCII;
const std::uint8_t* mb_trail_table = ascii_table.data();

void ctype_select(unsigned kind) {
  if (kind > UTF8) return;
  current_ctype = static_cast<CtypeKind>(kind);
  mb_trail_table = tables[kind]->data();
}

const std::uint8_t* ctype_trail_table(CtypeKind kind) {
  return kind <= UTF8 ? tables[kind]->data() : ascii_table.data();
}

CharCode mb_fetch(const unsigned char* p, const unsigned char** next) {
  CharCode code = *p++;
  unsigned trail = mb_trail_table[code];
  if (current_ctype == UTF8) {
    // The lead byte keeps 5 bits for one trailing byte, 4 for two, ... 1 for five; each trailing
    // byte gives its low 6 bits, whatever its top bits are.
    if (trail > 0) code &= 0x3Fu >> trail;
    for (; trail > 0; --trail) code = (code << 6) | (*p++ & 0x3Fu);
  } else {
    // The bytes big-endian, lead byte most significant.
    for (; trail > 0; --trail) code = (code << 8) | *p++;
  }
  if (next != nullptr) *next = p;
  return code;
}

unsigned char* mb_store(unsigned char* p, CharCode code) {
  if (current_ctype != UTF8) {
    // The byte count follows from the value alone; the table is not consulted.
    unsigned n = code < 0x100u ? 1 : code < 0x10000u ? 2 : code < 0x1000000u ? 3 : 4;
    for (unsigned i = n; i > 0; --i) *p++ = static_cast<unsigned char>(code >> (8 * (i - 1)));
    return p;
  }
  if (code < 0x80u) {
    *p = static_cast<unsigned char>(code);
    return p + 1;
  }
  unsigned n = code < 0x800u       ? 2
               : code < 0x10000u   ? 3
               : code < 0x200000u  ? 4
               : code < 0x4000000u ? 5
                                   : 6;
  for (unsigned i = n - 1; i > 0; --i) {
    p[i] = static_cast<unsigned char>(0x80u | (code & 0x3Fu));
    code >>= 6;
  }
  p[0] = static_cast<unsigned char>(utf8_lead_mark[n] | code);
  return p + n;
}

std::size_t mb_whole_run_end(const unsigned char* s, std::size_t pos, std::size_t end) {
  if (pos < end && std::memchr(s + pos, '\n', end - pos) == nullptr &&
      std::memchr(s + pos, '\0', end - pos) == nullptr) {
    // No trailing byte can be a newline or a NUL, so every character is whole but one that `end`
    // cuts off. The walk from `pos` steps over `end` only from a start j before it whose lead byte
    // announces at least end - j trailing bytes; when no byte of the last max_trail announces that
    // many, the walk meets `end`.
    const std::size_t back =
        end - pos < max_trails[current_ctype] ? end - pos : max_trails[current_ctype];
    std::size_t k = 1;
    while (k <= back && mb_trail_table[s[end - k]] < k) ++k;
    if (k > back) return end;
    if (one_trail[current_ctype]) {
      // The byte after one that is no lead byte is a character start (that byte is a character
      // or the end of one), and so is `pos`. From the last such start j, the lead bytes up to
      // `end` pair off: when end - j is odd, the last one is a lead byte that `end` cuts off.
      std::size_t j = end;
      while (j > pos && mb_trail_table[s[j - 1]] != 0) --j;
      return (end - j) % 2 == 0 ? end : end - 1;
    }
  }
  while (pos < end) {
    const std::size_t n = mb_whole_char_at(s, pos, end);
    if (n == 0) break;
    pos += n;
  }
  return pos;
}

std::size_t mb_char_count(const unsigned char* p, std::size_t n) {
  // Offsets rather than pointers, so nothing is formed or read beyond the n bytes.
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t len = mb_char_length(p[pos]);
    if (len > n - pos) break;
    ++count;
    pos += len;
  }
  return count;
}

}  // namespace varn
