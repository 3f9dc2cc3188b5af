// untouched_filter_for and pass_untouched_lines: the key from the expression's search plan, the
// block search (regex/literal_scan.h, folded or not) and the character-start test of each hit.
// Tests: tests/e2e/cases_perf.py, tests/e2e/cases_folded_filter.py,
// tests/e2e/folded_filter_differential.py.
#include "exec/untouched_lines.h"

#include <cstring>

#include "exec/output.h"
#include "exec/transliterate.h"
#include "platform/memory_search.h"
#include "regex/literal_scan.h"
#include "regex/literal_search.h"
#include "regex/regex_types.h"
#include "regex/search_plan.h"
#include "script/program_model.h"
#include "support/run_settings.h"

namespace varn {
namespace {

// The start of the line that holds `p`: just after the last newline in [floor, p), or `floor`.
const unsigned char* line_start(const unsigned char* floor, const unsigned char* p) {
  const unsigned char* nl = find_last_byte(floor, static_cast<std::size_t>(p - floor), '\n');
  return nl != nullptr ? nl + 1 : floor;
}

// Whether the hit at `hit` (in the line that begins at `line`, a character start since no
// trailing byte is a newline) lies at a character start of that line.
bool at_character_start(const SearchPlan& plan, const unsigned char* line, const unsigned char* hit,
                        const unsigned char* end) {
  if (plan.no_lead_bytes) return true;
  const void* nl = std::memchr(hit, '\n', static_cast<std::size_t>(end - hit));
  const unsigned char* line_end = nl != nullptr ? static_cast<const unsigned char*>(nl) : end;
  std::size_t pos = 0;
  const auto q = static_cast<std::size_t>(hit - line);
  return walk_to(plan, line, static_cast<std::size_t>(line_end - line), &pos, q) && pos == q;
}

// untouched_prefix for a filter with a key, over the bytes from `begin` to `end`; PLAIN when the
// key is searched by scan_for_literal as it is (filter.key and key_len), else by its prepared
// form (filter.key_scan).
template <bool PLAIN>
[[gnu::always_inline]] inline std::size_t keyed_prefix(const UntouchedLineFilter& filter,
                                                       const unsigned char* begin,
                                                       const unsigned char* end,
                                                       const unsigned char** found) {
  const unsigned char* from = begin;   // the search for the key goes on here
  const unsigned char* floor = begin;  // start of the line that holds `from`
  for (;;) {
    const auto left = static_cast<std::size_t>(end - from);
    const unsigned char* hit = PLAIN ? scan_for_literal(from, left, filter.key, filter.key_len)
                                     : scan_prepared_long(filter.key_scan, from, left);
    // Without a hit every complete line is untouched; a last line without its newline is left
    // to the cycle.
    if (hit == nullptr) return static_cast<std::size_t>(line_start(floor, end) - begin);
    const unsigned char* line = line_start(floor, hit);
    if (filter.key_starts_match && !at_character_start(*filter.plan, line, hit, end)) {
      // The bytes lie inside a character: no match begins there.
      from = hit + 1;
      floor = line;
      continue;
    }
    if (filter.also_len == 0) {
      if (found != nullptr) *found = hit;
      return static_cast<std::size_t>(line - begin);
    }
    const void* nl = std::memchr(hit, '\n', static_cast<std::size_t>(end - hit));
    if (nl == nullptr) return static_cast<std::size_t>(line - begin);
    const auto* line_end = static_cast<const unsigned char*>(nl);
    if (scan_prepared(filter.also_scan, line, static_cast<std::size_t>(line_end - line)) !=
        nullptr) {
      return static_cast<std::size_t>(line - begin);
    }
    // The line lacks the second literal: it cannot match either.
    from = line_end + 1;
    floor = from;
  }
}

// keyed_prefix for a prepared key, out of line so that untouched_prefix keeps the size and the
// registers it has for a plain key.
[[gnu::noinline]] std::size_t prepared_key_prefix(const UntouchedLineFilter& filter,
                                                  const unsigned char* begin,
                                                  const unsigned char* end,
                                                  const unsigned char** found) {
  return keyed_prefix<false>(filter, begin, end, found);
}

// untouched_prefix over the unread bytes of the read buffer for a filter with hit_for_s, which
// also records the first hit in the line where it stops (Editor::key_hit_line): the line the
// cycle reads next, whose `s` need not find that hit again. Out of line, so that the other
// filters keep pass_untouched_lines as short as it was.
[[gnu::noinline]] std::size_t prefix_noting_hit(const UntouchedLineFilter& filter, Editor& editor) {
  const LineBuffer& in = editor.read_buffer;
  const unsigned char* hit = nullptr;
  const unsigned char* end = in.cursor + in.used;
  const std::size_t n = filter.key_len != 0 ? keyed_prefix<true>(filter, in.cursor, end, &hit)
                                            : prepared_key_prefix(filter, in.cursor, end, &hit);
  editor.key_hit_line = hit != nullptr ? in.cursor + n : nullptr;
  editor.key_hit_offset = hit != nullptr ? static_cast<std::size_t>(hit - (in.cursor + n)) : 0;
  return n;
}

}  // namespace

void untouched_filter_for(CommandBlock& program, UntouchedLineFilter* filter) {
  *filter = UntouchedLineFilter{};  // inactive, no plan, key or table
  if (program.count == 0) {
    filter->active = true;
    return;
  }
  if (program.count != 1) return;
  ScriptCommand& command = program.commands[0];
  if (command.to_addr.kind != AK_NONE || command.negated) return;
  if (command.letter == 'p' && command.from_addr.kind == AK_NONE && autoprint_off) {
    filter->active = true;
    filter->printed = true;
    return;
  }
  if (command.letter == 'y' && command.from_addr.kind == AK_NONE) {
    if (transliterates_lines(*command.arg.trans)) {
      filter->active = true;
      filter->y_table = command.arg.trans;
    }
    return;
  }
  const PatternBuffer* regex = nullptr;
  if ((command.letter == 'd' || command.letter == 'p') && command.from_addr.kind == AK_REGEX) {
    regex = command.from_addr.regex;
  } else if (command.letter == 's' && command.from_addr.kind == AK_NONE) {
    regex = command.arg.subst->regex;
    if (regex != nullptr && substitutes_one_byte(*command.arg.subst, &filter->s_byte)) {
      filter->active = true;
      filter->s_byte_active = true;
      return;
    }
  }
  if (regex == nullptr) return;
  const SearchPlan* plan = search_plan_for(*regex);
  if (plan == nullptr || plan->can_match_empty) return;
  // Under regcomp's fold table the block search takes a letter in either case and every other
  // byte as it is: it finds every place where the matcher's comparison (single bytes folded,
  // the bytes of a multi-byte character exactly) can succeed, and some where it cannot (a
  // trailing byte in the other case), which the cycle then decides. Other tables are left alone.
  if (plan->literal_fold == FOLD_TABLE) return;
  const bool prefix = plan->prefix_len != 0 && plan->prefix_len >= plan->required_len;
  const unsigned char* key = prefix ? plan->prefix : plan->required;
  const std::size_t key_len = prefix ? plan->prefix_len : plan->required_len;
  if (key_len == 0 || std::memchr(key, '\n', key_len) != nullptr) return;
  filter->active = true;
  filter->plan = plan;
  filter->key = key;
  // A plain key keeps the loop that tests no flag: key_len is set for it alone.
  filter->key_len = 0;
  filter->key_starts_match = prefix;
  // The literal substitution of the `s` begins at the hit (and clears it at every line).
  filter->hit_for_s = command.letter == 's' && prefix && substitutes_literal(*command.arg.subst);
  const bool folded = plan->literal_fold == FOLD_ASCII;
  prepare_literal(key, key_len, folded, &filter->key_scan);
  if (filter->key_scan.plain) filter->key_len = key_len;
  // The other literal, when there is one that differs: both must be in a line that can match.
  const unsigned char* also = prefix ? plan->required : plan->prefix;
  const std::size_t also_len = prefix ? plan->required_len : plan->prefix_len;
  const bool same = also_len <= key_len && std::memcmp(also, key, also_len) == 0;
  if (also_len != 0 && !same && std::memchr(also, '\n', also_len) == nullptr) {
    filter->also = also;
    filter->also_len = also_len;
    prepare_literal(also, also_len, folded, &filter->also_scan);
  }
}

std::size_t untouched_prefix(const UntouchedLineFilter& filter, const unsigned char* bytes,
                             std::size_t len) {
  if (!filter.active || len == 0) return 0;
  const unsigned char* begin = bytes;
  const unsigned char* end = begin + len;
  if (filter.key_len == 0) {
    if (filter.key_scan.n != 0) return prepared_key_prefix(filter, begin, end, nullptr);
    const unsigned char* lines_end = line_start(begin, end);
    if (filter.s_byte_active) {
      // The search of `s` sees a line only up to its first NUL: such a line takes the cycle.
      const void* nul = std::memchr(begin, 0, static_cast<std::size_t>(lines_end - begin));
      if (nul != nullptr) lines_end = line_start(begin, static_cast<const unsigned char*>(nul));
    }
    return static_cast<std::size_t>(lines_end - begin);
  }
  return keyed_prefix<true>(filter, begin, end, nullptr);
}

void map_passed_lines(const UntouchedLineFilter& filter, unsigned char* bytes, std::size_t n) {
  if (filter.y_table != nullptr) transliterate_lines(*filter.y_table, bytes, n);
  if (filter.s_byte_active) substitute_in_lines(filter.s_byte, bytes, n);
}

void pass_untouched_lines(const UntouchedLineFilter& filter, Editor& editor, bool write,
                          std::FILE* out) {
  const InputState& input = editor.input;
  LineBuffer& in = editor.read_buffer;
  if (!filter.active || in.used == 0 || input.stream == nullptr || input.interactive) {
    return;
  }
  const std::size_t n = filter.hit_for_s ? prefix_noting_hit(filter, editor)
                                         : untouched_prefix(filter, in.cursor, in.used);
  if (n == 0) return;
  if (write) {
    map_passed_lines(filter, in.cursor, n);
    emit_text(editor.streams, in.cursor, n, false, out);
  }
  in.cursor += n;
  in.used -= n;
}

}  // namespace varn
