// substitute: the search loop of `s` (occurrence, `g`, empty matches), the
// expansion of the replacement with its case changes, and the `w`/`p` output. The new text is built
// in a scratch buffer that is then exchanged with the pattern space. Tests:
// tests/exec/substitute_test.cpp.
#include "exec/substitute.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "charset/ctype.h"
#include "exec/editor.h"
#include "exec/line_buffer.h"
#include "exec/low_byte_runs.h"
#include "exec/output.h"
#include "exec/shell_output.h"
#include "regex/literal_search.h"
#include "regex/regex_api.h"
#include "regex/search.h"
#include "regex/search_plan.h"
#include "script/program_model.h"
#include "support/fatal_error.h"

namespace varn {
namespace {

// The new text of `s` is built in the editor's subst_output (set up with capacity 50 at the first
// `s`, emptied at the start of each), then exchanged with the pattern space, so the two storages
// take turns. The registers of the last search are the editor's too.

void copy_out(Editor& ed, const unsigned char* p, std::size_t n) {
  line_add_bytes(ed.subst_output, p, n);
}

// Bytes of the character at `pos`, cut at `end`: an empty match steps over one
// whole character.
std::size_t char_bytes_at(const unsigned char* text, std::size_t pos, std::size_t end) {
  return std::min(mb_char_length(text[pos]), end - pos);
}

// Appends the text of register `k` of the last search over `text`; a group that
// took no part gives nothing.
void append_register(Editor& ed, const unsigned char* text, std::size_t k) {
  const regmatch_t& r = ed.registers[k];
  if (r.rm_so < 0 || r.rm_eo < r.rm_so) return;
  copy_out(ed, text + r.rm_so, static_cast<std::size_t>(r.rm_eo - r.rm_so));
}

// Appends the replacement with its escapes expanded: \0 to \9 the registers, &
// the whole match, a backslash before any other character that character whole.
// A multi-byte character is taken whole, so a trailing byte equal to a
// backslash or '&' is never special. Literal runs are copied at once.
void expand_replacement(Editor& ed, const SubstArgs& s, const unsigned char* text) {
  const unsigned char* r = s.replacement;
  std::size_t n = s.replacement_length;
  std::size_t run = 0;  // start of the literal run not yet copied
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = r[i];
    if (mb_trail_table[b] != 0) {
      i += std::min(mb_char_length(b), n - i);
    } else if (b == '\\') {
      copy_out(ed, r + run, i - run);
      if (i + 1 == n) {
        // A backslash that ends the replacement quotes nothing and is kept as
        // it is.
        run = i;
        break;
      }
      unsigned char next = r[i + 1];
      if (next >= '0' && next <= '9') {
        append_register(ed, text, next - '0');
        i += 2;
      } else {
        std::size_t length = std::min(mb_char_length(next), n - (i + 1));
        copy_out(ed, r + i + 1, length);
        i += 1 + length;
      }
      run = i;
    } else if (b == '&') {
      copy_out(ed, r + run, i - run);
      append_register(ed, text, 0);
      i += 1;
      run = i;
    } else {
      i += 1;
    }
  }
  copy_out(ed, r + run, n - run);
}

// Case changes of a replacement with \U \L \u \l \E: `rest` applies to the rest of
// the replacement (until \E or the next \U or \L), `next` to the next character
// only, and wins over `rest` for it. Only ASCII letters change.
enum class CaseChange { NONE, UPPER, LOWER };
struct CaseState {
  CaseChange rest = CaseChange::NONE;
  CaseChange next = CaseChange::NONE;
};

unsigned char changed_case(unsigned char b, CaseChange change) {
  if (change == CaseChange::UPPER && b >= 'a' && b <= 'z') return b - ('a' - 'A');
  if (change == CaseChange::LOWER && b >= 'A' && b <= 'Z') return b + ('a' - 'A');
  return b;
}

// Appends `n` bytes at `p` with the case changes of `state` applied. A multi-byte
// character is copied whole and unchanged (it still takes up a pending \u or
// \l), so no byte of it is ever taken for a letter.
void copy_cased(Editor& ed, const unsigned char* p, std::size_t n, CaseState& state) {
  if (n == 0) return;
  if (state.rest == CaseChange::NONE && state.next == CaseChange::NONE) {
    copy_out(ed, p, n);
    return;
  }
  if (ed.subst_output.capacity - ed.subst_output.used < n) line_reserve(ed.subst_output, n);
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (mb_trail_table[b] != 0) {
      std::size_t length = std::min(mb_char_length(b), n - i);
      copy_out(ed, p + i, length);
      i += length;
    } else {
      CaseChange change = state.next != CaseChange::NONE ? state.next : state.rest;
      line_add_byte(ed.subst_output, changed_case(b, change));
      i += 1;
    }
    state.next = CaseChange::NONE;
    if (state.rest == CaseChange::NONE) {
      copy_out(ed, p + i, n - i);
      return;
    }
  }
}

// The same expansion as expand_replacement, with \U \L \u \l \E read as case
// changes that apply to the text after them: literal text and registers alike.
void expand_replacement_cased(Editor& ed, const SubstArgs& s, const unsigned char* text) {
  const unsigned char* r = s.replacement;
  std::size_t n = s.replacement_length;
  CaseState state;
  std::size_t run = 0;
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = r[i];
    if (mb_trail_table[b] != 0) {
      i += std::min(mb_char_length(b), n - i);
      continue;
    }
    if (b == '&') {
      copy_cased(ed, r + run, i - run, state);
      const regmatch_t& m = ed.registers[0];
      copy_cased(ed, text + m.rm_so, static_cast<std::size_t>(m.rm_eo - m.rm_so), state);
      run = ++i;
      continue;
    }
    if (b != '\\' || i + 1 == n) {
      i += 1;
      continue;
    }
    copy_cased(ed, r + run, i - run, state);
    unsigned char next = r[i + 1];
    std::size_t length = 1;
    if (next >= '0' && next <= '9') {
      const regmatch_t& m = ed.registers[next - '0'];
      if (m.rm_so >= 0 && m.rm_eo >= m.rm_so) {
        copy_cased(ed, text + m.rm_so, static_cast<std::size_t>(m.rm_eo - m.rm_so), state);
      }
    } else if (next == 'U' || next == 'L') {
      state.rest = next == 'U' ? CaseChange::UPPER : CaseChange::LOWER;
    } else if (next == 'u' || next == 'l') {
      state.next = next == 'u' ? CaseChange::UPPER : CaseChange::LOWER;
    } else if (next == 'E') {
      state.rest = CaseChange::NONE;
    } else {
      length = std::min(mb_char_length(next), n - (i + 1));
      copy_cased(ed, r + i + 1, length, state);
    }
    i += 1 + length;
    run = i;
  }
  copy_cased(ed, r + run, n - run, state);
}

// Offset of the first NUL at or after `from` in the pattern space, or its
// length. The search from `from` sees the text up to there, as a NUL-terminated
// subject starting at `from` would.
std::size_t visible_end(const LineBuffer& p, std::size_t from) {
  const void* nul = std::memchr(p.bytes + from, 0, p.used - from);
  return nul == nullptr
             ? p.used
             : static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - p.bytes);
}

// The registers the replacement of `s` can read: 1 + the highest \N it names (a backslash and a
// digit anywhere count, so a byte that only looks like one asks for a register too many, never one
// too few); at least register 0, whose match is always needed.
std::size_t registers_read(const SubstArgs& s) {
  std::size_t count = 1;
  const unsigned char* r = s.replacement;
  for (std::size_t i = 0; i + 1 < s.replacement_length; ++i) {
    if (r[i] == '\\' && r[i + 1] >= '0' && r[i + 1] <= '9') {
      count = std::max(count, static_cast<std::size_t>(r[i + 1] - '0') + 1);
    }
  }
  return count;
}

// Whether `s` replaces every occurrence of one byte below 0x80 by another ("s/x/y/g"): its
// expression is that one-byte literal without case folding, and its replacement that one byte
// with no escape. Sets the two bytes and the expression's plan.
bool replaces_one_byte(const SubstArgs& s, unsigned char* from, unsigned char* to,
                       const SearchPlan** plan) {
  if (!s.global || s.occurrence > 1 || s.case_conversion || s.replacement_length != 1) return false;
  const unsigned char r = s.replacement[0];
  if (r >= 0x80 || r == '\\' || r == '&' || s.regex->case_fold_table != nullptr) return false;
  const SearchPlan* found = search_plan_for(*s.regex);
  if (found == nullptr || !found->literal_only || found->prefix_len != 1) return false;
  if (found->prefix[0] >= 0x80 || !(found->leads_high || found->no_lead_bytes)) return false;
  *from = found->prefix[0];
  *to = r;
  *plan = found;
  return true;
}

// s/x/y/g of replaces_one_byte, in the pattern space itself: every `from` byte at a character
// start before the first NUL becomes `to`, as the search loop would replace them. Returns whether
// there was one.
bool replace_byte_in_place(LineBuffer& p, const SearchPlan& plan, unsigned char from,
                           unsigned char to) {
  unsigned char* bytes = p.bytes;
  const std::size_t end = visible_end(p, 0);
  // The first match: the first `from` at a character start.
  std::size_t pos = 0;
  for (;;) {
    const void* hit = pos < end ? std::memchr(bytes + pos, from, end - pos) : nullptr;
    if (hit == nullptr) return false;
    const auto q = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
    if (!walk_to(plan, bytes, end, &pos, q)) return false;
    if (pos == q) break;
  }
  // From there on, blocks of bytes below 0x80 are whole characters (no lead byte is below 0x80)
  // and are rewritten 16 at a time; the other bytes one character at a time.
  while (pos < end) {
    if (bytes[pos] < 0x80 && end - pos >= 16)
      pos = replace_in_low_runs(bytes, pos, end, &from, &to, 1);
    const std::size_t stop = pos + 16 < end ? pos + 16 : end;
    while (pos < stop) {
      const std::size_t trail = mb_trail_table[bytes[pos]];
      if (trail == 0) {
        if (bytes[pos] == from) bytes[pos] = to;
        pos += 1;
      } else if (end - pos <= trail) {
        return true;  // a character cut off by the end: no match after it
      } else {
        pos += 1 + trail;
      }
    }
  }
  return true;
}
// Whether `s` replaces every occurrence of a literal by a fixed text ("s/表/票/g"): its expression
// is a literal of whole characters without case folding or NUL, and its replacement holds no
// backslash or '&' byte, so expand_replacement would copy it as it is. Sets the plan.
// Inline: substitute asks at every call.
[[gnu::always_inline]] inline bool replaces_literal(const SubstArgs& s, const SearchPlan** plan) {
  if (!s.global || s.occurrence > 1 || s.case_conversion) return false;
  if (s.regex->case_fold_table != nullptr) return false;
  const unsigned char* r = s.replacement;
  const std::size_t n = s.replacement_length;
  if (n > 0 && (std::memchr(r, '\\', n) != nullptr || std::memchr(r, '&', n) != nullptr)) {
    return false;
  }
  const SearchPlan* found = search_plan_for(*s.regex);
  if (found == nullptr || !found->literal_only || found->prefix_len == 0) return false;
  if (std::memchr(found->prefix, 0, found->prefix_len) != nullptr) return false;
  *plan = found;
  return true;
}

// s/literal/text/g of replaces_literal: each occurrence at a character start before the first
// NUL, found as the search loop finds them (on from the end of the last), is replaced. The new
// text is built in subst_output and exchanged with the pattern space. Returns whether there was
// one.
bool replace_literal(Editor& ed, const SubstArgs& s, const SearchPlan& plan) {
  LineBuffer& p = ed.pattern_space;
  LineBuffer& out = ed.subst_output;
  const unsigned char* bytes = p.bytes;
  const std::size_t end = visible_end(p, 0);
  std::size_t pos = 0;     // a character start: the search goes on from here
  std::size_t copied = 0;  // the text before this offset is in `out`
  bool found = false;
  // The untouched-lines filter found the first place of the literal at a character start of
  // this line (see Editor::key_hit): the first search begins there.
  std::size_t known = NOT_FOUND;
  if (ed.key_hit_set && ed.key_hit <= end && end - ed.key_hit >= plan.prefix_len &&
      std::memcmp(bytes + ed.key_hit, plan.prefix, plan.prefix_len) == 0) {
    known = ed.key_hit;
  }
  ed.key_hit_set = false;
  for (;;) {
    std::size_t q = known;
    if (q != NOT_FOUND) {
      known = NOT_FOUND;
      pos = q;
    } else {
      q = find_literal(bytes, pos, end, plan.prefix, plan.prefix_len, nullptr);
      if (q == NOT_FOUND) break;
      if (!walk_to(plan, bytes, end, &pos, q)) break;
      if (pos != q) continue;  // inside a character: look on from the next start
    }
    if (!found) {
      if (out.bytes == nullptr) line_setup(out, 50);
      out.used = 0;
      found = true;
    }
    copy_out(ed, bytes + copied, q - copied);
    copy_out(ed, s.replacement, s.replacement_length);
    pos = q + plan.prefix_len;
    copied = pos;
  }
  if (!found) return false;
  copy_out(ed, bytes + copied, p.used - copied);
  out.has_newline = p.has_newline;
  swap_lines(out, p);
  return true;
}

// Whether `s` replaces its first match only by one register, as "s/^\(...\).*/\1/" does: no g,
// no number above 1, no case changes, and a replacement of a backslash and a digit alone. Sets
// the register's number.
bool replaces_with_register(const SubstArgs& s, std::size_t* k) {
  if (s.global || s.occurrence > 1 || s.case_conversion || s.replacement_length != 2) return false;
  const unsigned char* r = s.replacement;
  if (r[0] != '\\' || r[1] < '0' || r[1] > '9') return false;
  *k = static_cast<std::size_t>(r[1] - '0');
  return true;
}

// s/re/\k/ of replaces_with_register. The register's text lies inside the match, so it is moved
// to the match's start and the text after the match behind it, both leftwards, in the pattern
// space itself: the text the search loop builds in subst_output, without copying the rest.
// Returns whether there was a match.
bool replace_with_register(Editor& ed, const SubstArgs& s, std::size_t k) {
  LineBuffer& p = ed.pattern_space;
  regmatch_t* registers = ed.registers;
  line_put_nul(p);
  const int rc = regexec_at(s.regex, reinterpret_cast<const char*>(p.bytes), visible_end(p, 0), 0,
                            k + 1, registers, 0);
  if (rc == REG_ESPACE) fatal_error(FK_MEMORY_EXHAUSTED);
  if (rc != 0) return false;
  const regoff_t m = registers[0].rm_so;
  const regoff_t e = registers[0].rm_eo;
  const regmatch_t& r = registers[k];
  const bool taken = r.rm_so >= 0 && r.rm_eo >= r.rm_so;
  if (taken && (r.rm_so < m || r.rm_eo > e)) {
    // Not inside the match (no search reports that): the copy of the search loop.
    LineBuffer& out = ed.subst_output;
    if (out.bytes == nullptr) line_setup(out, 50);
    out.used = 0;
    copy_out(ed, p.bytes, static_cast<std::size_t>(m));
    append_register(ed, p.bytes, k);
    copy_out(ed, p.bytes + e, p.used - static_cast<std::size_t>(e));
    out.has_newline = p.has_newline;
    swap_lines(out, p);
    return true;
  }
  const std::size_t kept = taken ? static_cast<std::size_t>(r.rm_eo - r.rm_so) : 0;
  if (kept != 0) std::memmove(p.bytes + m, p.bytes + r.rm_so, kept);
  const std::size_t rest = p.used - static_cast<std::size_t>(e);
  if (rest != 0) std::memmove(p.bytes + m + kept, p.bytes + e, rest);
  p.used = static_cast<std::size_t>(m) + kept + rest;
  return true;
}

// The end of a substitution that changed the pattern space: e, then the w and p output.
void finish_substitution(Editor& ed, const SubstArgs& s) {
  LineBuffer& p = ed.pattern_space;
  // e: the new text is run as a command line and its output takes its place, before w and p.
  if (s.evaluate) replace_with_command_output(ed, p);
  if (s.write_stream != nullptr) emit_line(ed.streams, p, s.write_stream);
  if (s.print) edit_line(ed, p);
  ed.subst_done = true;
}

}  // namespace

bool substitutes_one_byte(const SubstArgs& args, ByteSubstitution* out) {
  if (args.write_stream != nullptr || args.print || args.evaluate) return false;
  if (!replaces_one_byte(args, &out->from, &out->to, &out->plan)) return false;
  return out->from != '\n' && out->to != '\n';  // a line holds no newline to replace
}

bool substitutes_literal(const SubstArgs& args) {
  // The order of substitute: the one-byte rewrite is tried first.
  unsigned char from = 0;
  unsigned char to = 0;
  const SearchPlan* plan = nullptr;
  return args.regex != nullptr && !replaces_one_byte(args, &from, &to, &plan) &&
         replaces_literal(args, &plan);
}

void substitute_in_lines(const ByteSubstitution& sub, unsigned char* bytes, std::size_t n) {
  const unsigned char from = sub.from;
  const unsigned char to = sub.to;
  std::size_t pos = 0;  // always a character start: lines begin at one
  while (pos < n) {
    // A block of bytes below 0x80 is whole characters; a newline in it is no match.
    if (n - pos >= 16 && bytes[pos] < 0x80) pos = replace_in_low_runs(bytes, pos, n, &from, &to, 1);
    const std::size_t stop = n - pos > 16 ? pos + 16 : n;
    while (pos < stop) {
      const std::size_t trail = mb_trail_table[bytes[pos]];
      if (trail == 0) {
        if (bytes[pos] == from) bytes[pos] = to;
        pos += 1;
        continue;
      }
      // A character of several bytes; one cut off by the end of its line ends the search in that
      // line, so the rest of the line is left as it is.
      std::size_t k = 1;
      while (k <= trail && pos + k < n && bytes[pos + k] != '\n') ++k;
      pos += k <= trail ? k : 1 + trail;
    }
  }
}

void substitute(Editor& ed, const SubstArgs& s) {
  LineBuffer& p = ed.pattern_space;
  LineBuffer& subst_output = ed.subst_output;
  regmatch_t* registers = ed.registers;
  unsigned char one_from = 0;
  unsigned char one_to = 0;
  const SearchPlan* one_plan = nullptr;
#ifdef VARN_TEST_HOOKS
  // Under the plain search every s takes the search loop below, so that tests compare the two.
  const bool shortcuts = !regex_plain_search;
#else
  const bool shortcuts = true;
#endif
  if (shortcuts && replaces_one_byte(s, &one_from, &one_to, &one_plan)) {
    if (!replace_byte_in_place(p, *one_plan, one_from, one_to)) return;
    finish_substitution(ed, s);
    return;
  }
  const SearchPlan* literal_plan = nullptr;
  if (shortcuts && replaces_literal(s, &literal_plan)) {
    if (!replace_literal(ed, s, *literal_plan)) return;
    finish_substitution(ed, s);
    return;
  }
  std::size_t kept_register = 0;
  if (shortcuts && replaces_with_register(s, &kept_register)) {
    if (!replace_with_register(ed, s, kept_register)) return;
    finish_substitution(ed, s);
    return;
  }
  if (subst_output.bytes == nullptr) line_setup(subst_output, 50);
  subst_output.used = 0;
  std::uint64_t count = 0;
  bool done = false;
  int flags = 0;
  std::size_t start = 0;  // offset in the pattern space where the next search begins
  line_put_nul(p);
  std::size_t end = visible_end(p, 0);
  // Only the registers the replacement reads are asked for; the whole match is the same.
  const std::size_t wanted = registers_read(s);
  for (;;) {
    if (end < start) end = visible_end(p, start);
    int rc = regexec_at(s.regex, reinterpret_cast<const char*>(p.bytes), end, start, wanted,
                        registers, flags);
    if (rc == REG_ESPACE) fatal_error(FK_MEMORY_EXHAUSTED);
    if (rc != 0) break;
    count += 1;
    std::size_t m = static_cast<std::size_t>(registers[0].rm_so);
    std::size_t e = static_cast<std::size_t>(registers[0].rm_eo);
    copy_out(ed, p.bytes + start, m - start);
    flags = REG_NOTBOL;
    if (s.occurrence > count) {
      // Not yet the wanted match: keep it as it is. An empty match keeps the
      // character after it, so the next search starts beyond it. An empty match
      // at the very end would only be found again: there is no further match.
      if (e > m) {
        copy_out(ed, p.bytes + m, e - m);
        start = e;
      } else if (m < p.used) {
        std::size_t length = char_bytes_at(p.bytes, m, p.used);
        copy_out(ed, p.bytes + m, length);
        start = m + length;
      } else {
        start = m;
        break;
      }
      continue;
    }
    if (s.case_conversion) {
      expand_replacement_cased(ed, s, p.bytes);
    } else {
      expand_replacement(ed, s, p.bytes);
    }
    done = true;
    start = e;
    if (!s.global || start == p.used) break;
    if (e == m) {
      // An empty match: the character after it is copied and the next search
      // starts beyond it, so no match is found twice and no character is split.
      std::size_t length = char_bytes_at(p.bytes, m, p.used);
      copy_out(ed, p.bytes + m, length);
      start += length;
    }
  }
  if (!done) return;
  copy_out(ed, p.bytes + start, p.used - start);
  subst_output.has_newline = p.has_newline;
  swap_lines(subst_output, p);
  finish_substitution(ed, s);
}

}  // namespace varn
