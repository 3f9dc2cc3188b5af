// The layout of the matcher's visited set: one walk over the program finds the instructions
// where two paths can meet (jump targets) and, for each, what its key must hold besides the
// position: the counts of the intervals around it, and for the loops around it whether their
// current pass has consumed anything; with back references, the spans of the groups they read.
// Tests: tests/regex/memo_differential_test.cpp, tests/regex/memo_backref_differential_test.cpp.
#include "regex/matcher_memo.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "regex/group_analysis.h"
#include "regex/matcher_state.h"
#include "regex/program_format.h"

namespace varn {

namespace {

// A region of the program and the part that keys states inside it.
struct Region {
  std::size_t first;
  std::size_t last;  // inclusive
  MemoPart part;
};

bool single_character_op(unsigned char op) {
  return opcode_has(op, OPP_CONSUMES);
}

// Whether byte `i` of a program may change while matching: an interval count, or the opcode of a
// loop jump that the matcher decides once.
void mark_volatile(const unsigned char* prog, std::size_t at, std::vector<unsigned char>* vol) {
  const unsigned char op = prog[at];
  if (op == OP_MAYBE_POP_JUMP || op == OP_POP_FAIL_JUMP || op == OP_JUMP) (*vol)[at] = 1;
  if (op == OP_SUCCEED_N || op == OP_JUMP_N) {
    for (std::size_t i = 0; i < OPERAND16_BYTES; ++i) (*vol)[count_operand_at(at) + i] = 1;
  }
}

// The regions that key the body [body, close) of a loop whose pass may end empty, appended to
// `out`. A body of one consuming instruction never passes empty and needs none. A body that is
// one group leaves a "*" or "+" loop from its OP_GROUP_END when it consumed nothing, which
// consumption since the group's start decides; an interval's group leaves that way only in a
// pass beyond the least number, so there the pass's start is part of the key too.
void body_parts(const unsigned char* prog, std::size_t length, std::size_t body, std::size_t close,
                unsigned char opener, std::vector<Region>* out) {
  const std::size_t n = instruction_length(prog, length, body);
  if (n != 0 && body + n == close && single_character_op(prog[body])) return;
  const bool group = n != 0 && prog[body] == OP_GROUP_START && close >= body + 2 * GROUP_LENGTH &&
                     prog[close - GROUP_LENGTH] == OP_GROUP_END &&
                     group_number(prog, close - GROUP_LENGTH) == group_number(prog, body);
  if (group) {
    const auto g = static_cast<std::uint16_t>(group_number(prog, body));
    out->push_back(Region{body + GROUP_LENGTH, close, MemoPart{PART_GROUP, 0, g, 2}});
  }
  if (!group || opener == OP_SUCCEED_N) {
    out->push_back(
        Region{body, close, MemoPart{PART_LOOP, opener, static_cast<std::uint16_t>(close), 2}});
  }
}

// The parts that key the states of a program with back references, appended to the parts of
// every checked instruction (`join`), each group that a back reference still ahead may read
// (regex/matcher_memo.h says why these suffice). Returns false for the shapes whose states these
// would not tell apart: then the program keeps no visited set.
bool backref_parts(const unsigned char* prog, std::size_t length, const std::vector<bool>& join,
                   std::vector<std::vector<MemoPart>>* extra) {
  std::vector<std::ptrdiff_t> first_start(MEMO_GROUPS, -1);
  std::vector<std::ptrdiff_t> last_end(MEMO_GROUPS, -1);
  std::vector<unsigned> inner(MEMO_GROUPS, 0);
  std::vector<bool> loop_group(MEMO_GROUPS, false);
  std::vector<bool> referenced(MEMO_GROUPS, false);
  std::vector<std::pair<std::size_t, unsigned>> refs;         // position, group
  std::vector<std::pair<std::size_t, std::size_t>> backward;  // jump, target
  for (std::size_t at = 0; at < length; at += instruction_length(prog, length, at)) {
    const unsigned char op = prog[at];
    if (op == OP_BACKREF) {
      const unsigned g = backref_group(prog, at);
      if (g >= MEMO_GROUPS) return false;
      referenced[g] = true;
      refs.emplace_back(at, g);
    } else if (op == OP_GROUP_START) {
      const unsigned g = group_number(prog, at);
      if (first_start[g] < 0) first_start[g] = static_cast<std::ptrdiff_t>(at);
    } else if (op == OP_GROUP_END) {
      const unsigned g = group_number(prog, at);
      last_end[g] = static_cast<std::ptrdiff_t>(at);
      inner[g] = group_inner_count(prog, at);
      if (at + GROUP_LENGTH < length && closes_group_loop(prog[at + GROUP_LENGTH])) {
        loop_group[g] = true;
      }
    }
    const OpcodeInfo* info = opcode_info(op);
    if (info->shape == SHAPE_JUMP || info->shape == SHAPE_JUMP_COUNT) {
      const auto t = static_cast<std::size_t>(jump_target(prog, at));
      if (t < at) backward.emplace_back(at, t);
    }
  }
  for (unsigned r = 1; r < MEMO_GROUPS; ++r) {
    if (!loop_group[r]) continue;
    if (first_start[r] < 0) return false;
    for (const auto& [at, g] : refs) {
      const auto pos = static_cast<std::ptrdiff_t>(at);
      if (pos > first_start[r] && pos < last_end[r]) return false;
      if (g > r && g <= r + inner[r]) return false;
    }
  }
  for (std::size_t pc = 0; pc < length; ++pc) {
    if (!join[pc]) continue;
    // The lowest position reachable from pc: forward jumps stay above it, loops lead back.
    std::size_t lo = pc;
    for (bool moved = true; moved;) {
      moved = false;
      for (const auto& [j, t] : backward) {
        if (j >= lo && t < lo) {
          lo = t;
          moved = true;
        }
      }
    }
    std::vector<bool> ahead(MEMO_GROUPS, false);
    for (const auto& [at, g] : refs) {
      if (at >= lo) ahead[g] = true;
    }
    for (unsigned g = 1; g < MEMO_GROUPS; ++g) {
      // A group without group instructions stays unset: its span tells nothing apart.
      if (!ahead[g] || first_start[g] < 0) continue;
      const auto w = static_cast<std::uint16_t>(g);
      (*extra)[pc].push_back(MemoPart{PART_SPAN, 0, w, 0});
      if (!loop_group[g]) continue;
      (*extra)[pc].push_back(MemoPart{PART_EVER, 0, w, 2});
      const auto pos = static_cast<std::ptrdiff_t>(pc);
      if (pos > first_start[g] && pos <= last_end[g]) {
        (*extra)[pc].push_back(MemoPart{PART_SAVED, 0, w, 0});
      }
    }
  }
  return true;
}

// Whether `program` is the one `layout` was built from, up to the bytes matching changes.
bool same_program(const MemoLayout& layout, const unsigned char* program) {
  const std::size_t n = layout.bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (layout.bytes[i] != program[i] && layout.volatile_byte[i] == 0) return false;
  }
  return true;
}

}  // namespace

void memo_build_layout(const unsigned char* program, std::size_t length, MemoLayout* layout) {
  layout->program = program;
  layout->bytes.assign(program, program + length);
  layout->volatile_byte.assign(length, 0);
  layout->usable = false;
  layout->loops = false;
  layout->span_keys = false;
  layout->slot.assign(length + 1, -1);
  layout->part_begin.assign(length + 2, 0);
  layout->parts.clear();
  layout->slots = 0;
  layout->group_empty.assign(MEMO_GROUPS, EMPTY_UNKNOWN);
  if (length > MAX_PROGRAM_SIZE) return;
  const unsigned char* prog = program;

  // The values the OP_SET_NUMBER_AT instructions store, by count position.
  std::vector<int> set_value(length + 2, -1);
  for (std::size_t at = 0; at < length;) {
    const std::size_t n = instruction_length(prog, length, at);
    if (n == 0) return;
    mark_volatile(prog, at, &layout->volatile_byte);
    if (prog[at] == OP_SET_NUMBER_AT) {
      const std::ptrdiff_t t = jump_target(prog, at);
      if (t < 0 || static_cast<std::size_t>(t) + OPERAND16_BYTES > length) return;
      set_value[static_cast<std::size_t>(t)] = read_count16(prog, at);
    }
    at += n;
  }

  std::vector<bool> join(length + 1, false);
  std::vector<Region> regions;
  std::size_t choices = 0;  // instructions that may push a failure point
  bool loops = false;
  bool backref = false;
  for (std::size_t at = 0; at < length;) {
    const std::size_t n = instruction_length(prog, length, at);
    if (n == 0) return;
    const unsigned char op = prog[at];
    if (op == OP_BACKREF) backref = true;  // the future of a state would depend on the registers
    const OpcodeInfo* info = opcode_info(op);
    if (op == OP_ON_FAIL_JUMP || op == OP_ON_FAIL_KEEP_JUMP || op == OP_SUCCEED_N) ++choices;
    if ((info->shape == SHAPE_JUMP || info->shape == SHAPE_JUMP_COUNT)) {
      const std::ptrdiff_t t = jump_target(prog, at);
      if (t < 0 || static_cast<std::size_t>(t) > length) return;
      const auto tu = static_cast<std::size_t>(t);
      join[tu] = true;
      const bool backward = tu < at;
      if (backward) loops = true;
      if (backward && (op == OP_JUMP || op == OP_MAYBE_POP_JUMP || op == OP_POP_FAIL_JUMP)) {
        if (prog[tu] == OP_ON_FAIL_JUMP) {
          body_parts(prog, length, tu + JUMP_LENGTH, at, OP_ON_FAIL_JUMP, &regions);
        } else if (!(op == OP_JUMP && tu >= JUMP_LENGTH &&
                     prog[tu - JUMP_LENGTH] == OP_ON_FAIL_KEEP_JUMP)) {
          return;  // a loop of unknown shape
        }
      } else if (backward && op == OP_JUMP_N) {
        if (prog[tu] != OP_SUCCEED_N) return;
        const int limit = set_value[count_operand_at(at)];
        const int least = set_value[count_operand_at(tu)];
        if (limit < 0 || least < 0) return;
        MemoPart count{};
        if (limit == REPEAT_MAX - 1) {
          // No upper bound: the passes are told apart only until the least number is reached.
          count = MemoPart{PART_COUNT, 0, static_cast<std::uint16_t>(count_operand_at(tu)),
                           static_cast<std::uint32_t>(least) + 1};
        } else {
          count = MemoPart{PART_COUNT, 0, static_cast<std::uint16_t>(count_operand_at(at)),
                           static_cast<std::uint32_t>(limit) + 1};
        }
        regions.push_back(Region{tu, at, count});
        body_parts(prog, length, tu + JUMP_COUNT_LENGTH, at, OP_SUCCEED_N, &regions);
      } else if (backward) {
        return;
      }
      if (op == OP_SUCCEED_N) {
        // An interval with upper bound 1 has no OP_JUMP_N: its count is keyed over its body.
        const std::size_t after = tu;
        const std::size_t before_after = after >= JUMP_COUNT_LENGTH ? after - JUMP_COUNT_LENGTH : 0;
        const bool has_jump_n = after >= JUMP_COUNT_LENGTH && prog[before_after] == OP_JUMP_N &&
                                jump_target(prog, before_after) == static_cast<std::ptrdiff_t>(at);
        if (!has_jump_n) {
          const int least = set_value[count_operand_at(at)];
          if (least < 0) return;
          regions.push_back(
              Region{at, after,
                     MemoPart{PART_COUNT, 0, static_cast<std::uint16_t>(count_operand_at(at)),
                              static_cast<std::uint32_t>(least) + 1}});
        }
      }
    }
    at += n;
  }

  // The empty-match answer of every group. Without back references it reads nothing but the
  // program (the counts it looks at lie behind an OP_SET_NUMBER_AT, where the walk stops).
  GroupState states[MEMO_GROUPS];
  for (GroupState& st : states) st = GroupState{EMPTY_UNKNOWN, false, false, false};
  for (std::size_t at = 0; at < length; at += instruction_length(prog, length, at)) {
    if (prog[at] != OP_GROUP_START) continue;
    const unsigned r = group_number(prog, at);
    if (states[r].empty_state == EMPTY_UNKNOWN) {
      states[r].empty_state =
          group_can_match_empty(prog, at, length, states, nullptr) ? EMPTY_CAN : EMPTY_CANNOT;
    }
    layout->group_empty[r] = states[r].empty_state;
  }
  // With back references the analysis of a group may read what another's found on the path
  // taken: each match attempt finds them as the plain backtracker does.
  if (layout->span_keys) layout->group_empty.assign(MEMO_GROUPS, EMPTY_UNKNOWN);

  std::vector<std::vector<MemoPart>> extra;
  if (backref) {
    extra.resize(length);
    if (!(loops || choices > 2) || !backref_parts(prog, length, join, &extra)) return;
    layout->span_keys = true;
  }

  // Every instruction that is a jump target gets the parts of the regions around it. Its states
  // are kept unless they alone would pass the bit budget at the shortest subject; the counts of
  // nested intervals multiply, and an instruction left unchecked lets their paths grow
  // exponentially. Slots go to the instructions of fewest states first, so that on a line too
  // long for the whole dense set theirs are the rows that stay in it.
  std::vector<std::pair<std::uint64_t, std::size_t>> order;  // states, pc
  for (std::size_t pc = 0; pc < length; ++pc) {
    layout->part_begin[pc] = static_cast<std::uint32_t>(layout->parts.size());
    if (!join[pc]) continue;
    std::uint64_t states = 1;
    const std::size_t first_part = layout->parts.size();
    for (const Region& r : regions) {
      if (pc < r.first || pc > r.last) continue;
      layout->parts.push_back(r.part);
      states *= r.part.radix;
      if (states > MEMO_MAX_BITS) break;
    }
    if (layout->span_keys) {
      // The slots depend on the subject length; they are assigned per search.
      if (states > MEMO_MAX_BITS) {
        layout->parts.resize(first_part);
        continue;
      }
      layout->parts.insert(layout->parts.end(), extra[pc].begin(), extra[pc].end());
      layout->slot[pc] = 0;
      ++layout->slots;
      continue;
    }
    if (states > MEMO_MAX_BITS) {
      layout->parts.resize(first_part);
      continue;
    }
    order.emplace_back(states, pc);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [states, pc] : order) {
    if (states > MEMO_MAX_BITS - layout->slots) {
      // Not checked: the parts stay, unread.
      continue;
    }
    layout->slot[pc] = static_cast<std::int64_t>(layout->slots);
    layout->slots += states;
  }
  layout->part_begin[length] = static_cast<std::uint32_t>(layout->parts.size());
  layout->part_begin[length + 1] = static_cast<std::uint32_t>(layout->parts.size());
  // Without loops and with at most two choices a start position has at most four paths: the
  // plain backtracker is cheaper than keeping states.
  layout->loops = loops;
  layout->usable = (!backref || layout->span_keys) && (loops || choices > 2);
}

namespace {

// The states of instruction `pc` of a layout with span keys when a position part takes `w`
// values, or more than `most` when they pass it.
std::size_t span_states(const MemoLayout* layout, std::size_t pc, std::size_t w, std::size_t most) {
  std::size_t states = 1;
  for (std::uint32_t i = layout->part_begin[pc]; i < layout->part_begin[pc + 1]; ++i) {
    const MemoPart& part = layout->parts[i];
    const std::size_t radix = part.kind == PART_SPAN    ? w * w
                              : part.kind == PART_SAVED ? w
                                                        : part.radix;
    if (states > most / radix) return most + 1;
    states *= radix;
  }
  return states;
}

// The slot table of a layout with span keys for a `len`-byte subject, kept for the next search of
// the same length. The instructions take their slots in the order of their states, fewest
// first, so that as many as can be have theirs in the dense bit set; one whose states would not
// fit the sparse set's numbering is not checked. Returns false when none is checked.
bool span_slots_for(MemoSet* set, const MemoLayout* layout, std::size_t len) {
  if (set->span_serial == layout->serial && set->span_len == len) return set->span_slots != 0;
  set->span_serial = layout->serial;
  set->span_len = len;
  set->span_slots = 0;
  if (len >= MEMO_MAX_BITS) return false;
  set->position_values = len + 2;
  const std::size_t length = layout->bytes.size();
  const std::size_t budget = MEMO_MAX_SPARSE_STATES / (len + 1);
  std::vector<std::pair<std::size_t, std::size_t>> order;  // states, pc
  for (std::size_t pc = 0; pc < length; ++pc) {
    if (layout->slot[pc] < 0) continue;
    const std::size_t states = span_states(layout, pc, set->position_values, budget);
    if (states <= budget) order.emplace_back(states, pc);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  set->span_slot.assign(length + 1, -1);
  for (const auto& [states, pc] : order) {
    if (states > budget - set->span_slots) break;
    set->span_slot[pc] = static_cast<std::int64_t>(set->span_slots);
    set->span_slots += states;
  }
  return set->span_slots != 0;
}

}  // namespace

const MemoLayout* memo_layout_for(MemoSet* set, const unsigned char* program, std::size_t length) {
  constexpr std::size_t ways = sizeof set->layouts / sizeof set->layouts[0];
  for (std::size_t k = 0; k < ways; ++k) {
    // The layout used last first: a script's commands search in turn.
    MemoLayout& l = set->layouts[(set->last_used + k) % ways];
    if (l.program != program || l.bytes.size() != length) continue;
    // A program that needs no visited set is taken by its address alone: mistaking another
    // program at that address for it costs speed, never a result.
    if (!l.usable) {
      set->last_used = (set->last_used + k) % ways;
      return &l;
    }
    if (length != 0 && std::memcmp(l.bytes.data(), program, length) != 0) {
      if (!same_program(l, program)) continue;
      // Loop jumps decided and counts moved since: keep the bytes as they are now, so that
      // the next search compares them in one go.
      std::memcpy(l.bytes.data(), program, length);
    }
    set->last_used = (set->last_used + k) % ways;
    return &l;
  }
  MemoLayout& l = set->layouts[set->next_victim];
  set->last_used = set->next_victim;
  set->next_victim = (set->next_victim + 1) % ways;
  memo_build_layout(program, length, &l);
  l.serial = ++set->builds;
  return &l;
}

void memo_resolve_layout(MemoSet* set) {
  set->pending = false;
  set->layout = nullptr;
  const MemoLayout* layout = memo_layout_for(set, set->pending_program, set->pending_length);
  set->spans = layout->loops;
  if (!layout->usable || layout->slots == 0) return;
  const std::size_t len = set->pending_len;
  if (layout->span_keys) {
    if (!span_slots_for(set, layout, len)) return;
    set->slot = set->span_slot.data();
    set->slots = set->span_slots;
  } else {
    if (len >= MEMO_MAX_SPARSE_STATES / layout->slots) return;
    set->slot = layout->slot.data();
    set->slots = layout->slots;
  }
  // The rows of states that fit the bit budget are dense, the rest sparse.
  set->stride = len + 1;
  const std::size_t all = set->slots * set->stride;
  const std::size_t dense_rows = MEMO_MAX_BITS / set->stride;
  set->dense_bits = dense_rows >= set->slots ? all : dense_rows * set->stride;
#ifdef VARN_TEST_HOOKS
  if (memo_sparse_for_test) set->dense_bits = 0;
  set->table.max_entries = memo_sparse_entries_for_test;
#endif
  set->layout = layout;
  set->fresh = true;
  set->dense_limit = 0;
}

// The bits left by the previous search read as empty, block by block, as they are reached.
void memo_start_generation(MemoSet* set) {
  if (set->dense_bits < set->slots * set->stride) sparse_begin(&set->table);
  if (set->dense_bits != 0) {
    const std::size_t words = (set->dense_bits + 63) / 64;
    const std::size_t blocks = (words + MEMO_BLOCK_WORDS - 1) / MEMO_BLOCK_WORDS;
    // Either may be short: a search whose stamps could not grow after its bits did left them so.
    if (set->bits.size() < blocks * MEMO_BLOCK_WORDS || set->stamps.size() < blocks) {
      set->bits.resize(blocks * MEMO_BLOCK_WORDS);
      set->stamps.resize(blocks, 0);
    }
    if (++set->generation == 0) {  // wrapped: no stamp may equal a generation still to come
      std::memset(set->stamps.data(), 0, set->stamps.size() * sizeof(std::uint32_t));
      set->generation = 1;
    }
  }
  set->fresh = false;
  set->dense_limit = set->dense_bits;
}

std::size_t memo_find_set_slow(MemoSet* set, std::size_t from, std::size_t to) {
  memo_ready(set);
  if (to >= set->dense_limit) return sparse_find_set(&set->table, from, to);
  return memo_find_set(set, from, to);
}

void memo_fill_slow(MemoSet* set, std::size_t from, std::size_t to) {
  memo_ready(set);
  if (to >= set->dense_limit) return sparse_fill(&set->table, from, to);
  memo_fill(set, from, to);
}

bool memo_visit_bit_slow(MemoSet* set, std::size_t bit) {
  memo_ready(set);
  if (bit >= set->dense_limit) return sparse_visit(&set->table, bit);
  return memo_visit_bit(set, bit);
}

#ifdef VARN_TEST_HOOKS
bool memo_sparse_for_test = false;
std::size_t memo_sparse_entries_for_test = 0;
#endif

}  // namespace varn
