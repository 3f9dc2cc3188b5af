// The visited set of the matcher: which (instruction, key, position) states a search has already
// explored, so that no state is explored twice and matching stays polynomial. The layout (which
// instructions are checked and what besides the position their key holds) comes from one walk
// over the program. Tests: tests/regex/memo_differential_test.cpp,
// tests/regex/memo_backref_differential_test.cpp, tests/regex/match_*.cpp.
//
// Why a state met again may be cut: the search explores depth first, so the first visit of a
// state has tried everything reachable from it before the search backtracks past it, and a
// later path through the same state could reach only the same ends, found later; the longest
// match is replaced only by a strictly longer one, so the registers of the first stay. That holds
// when the rest of the match depends on nothing the key leaves out. Besides the instruction and
// the position, the rest depends on the interval counts around (PART_COUNT), on whether a loop's
// group or pass has consumed (PART_GROUP, PART_LOOP: the empty-pass exits), and, with back
// references, on what the referenced groups hold. For a group that a back reference still ahead
// may read, the key holds its span (PART_SPAN). When that group is the body of a loop, an empty
// pass gives it back the span of the pass before, so the key also holds whether it ever consumed
// (PART_EVER) and, inside its body, the start the pass before had (PART_SAVED); the end the pass
// before had is the group's end until its own end is passed, so the span holds it. The layout
// keeps no visited set where more would be needed: a back reference inside a loop's group (the
// group's empty-match answer would then depend on the path), or a referenced group nested inside
// a loop's group (an empty pass of the outer loop gives it back a span from any earlier pass).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "regex/matcher_memo_sparse.h"
#include "regex/memo_bit_ranges.h"

namespace varn {

// Group numbers that have group instructions are below this.
constexpr std::size_t MEMO_GROUPS = 256;

// Part of a state's key besides the instruction and the subject position: something the rest
// of the match depends on and that two paths may hold differently at the same place.
enum MemoPartKind : std::uint8_t {
  PART_COUNT,  // an interval count in the program (at `where`), values 0..radix-1
  PART_GROUP,  // whether group `where` has consumed input since it started (2 values)
  PART_LOOP,   // whether the pass of the loop closed at `where` began here (2 values)
  // With back references; radix 0: the values depend on the subject length n.
  PART_SPAN,   // start and end of group `where`, each unset or 0..n: (n + 2)^2 values
  PART_SAVED,  // the start group `where` had before its current pass: n + 2 values
  PART_EVER,   // whether group `where` has consumed in any pass of its loop (2 values)
};

struct MemoPart {
  MemoPartKind kind;
  std::uint8_t opener;  // PART_LOOP: the loop's opening opcode
  std::uint16_t where;  // program position of the count, group number, or closing jump
  std::uint32_t radix;  // number of values
};

// What the walk found for one program. The program bytes it was built from are kept, so that a
// later search of another program at the same address is recognised.
struct MemoLayout {
  const unsigned char* program = nullptr;
  std::vector<unsigned char> bytes;          // the program as it was when the layout was built
  std::vector<unsigned char> volatile_byte;  // 1: a byte that matching rewrites (counts, jumps)
  // A visited set pays and can be kept: every loop of a known shape, and back references only
  // where their spans in the key suffice.
  bool usable = false;
  bool loops = false;  // the program has a loop (then runs over one character may be spans)
  // Keys hold spans of referenced groups: `slot` only marks the checked instructions (0), and
  // the slots are assigned per subject length (memo_resolve_layout).
  bool span_keys = false;
  std::uint64_t serial = 0;  // tells apart the layouts built in one MemoSet
  // Per program position: the first slot of its states, or -1 when states there are not kept
  // (every instruction whose key fits the bit budget at the shortest subject).
  std::vector<std::int64_t> slot;
  // Per program position: its parts, parts[part_begin[pc]] .. parts[part_begin[pc + 1]).
  std::vector<std::uint32_t> part_begin;
  std::vector<MemoPart> parts;
  std::size_t slots = 0;  // total: the bit set has slots x (subject length + 1) bits
  // Per group number below MEMO_GROUPS: what the empty-match analysis answers for it (an
  // EmptyState; EMPTY_UNKNOWN for numbers without group instructions).
  std::vector<std::uint8_t> group_empty;
};

// The visited set of the current search: the layout in force and one bit per state, in a dense
// bit set as far as it fits MEMO_MAX_BITS (the instructions of fewest states first), the rest in
// the sparse table of the words written.
struct MemoSet {
  MemoLayout layouts[4];
  std::size_t next_victim = 0;
  std::size_t last_used = 0;
  const MemoLayout* layout = nullptr;  // null: states are not kept (the plain backtracker)
  const std::int64_t* slot = nullptr;  // the layout's slot table in force for this search
  std::size_t slots = 0;               // its total
  bool spans = false;                  // the program in force has loops
  // The slot table of a layout with span keys, for the subject length `span_len`, and the values
  // a position part takes there (n + 2).
  std::vector<std::int64_t> span_slot;
  std::uint64_t span_serial = 0;
  std::size_t span_len = 0;
  std::size_t span_slots = 0;
  std::size_t position_values = 0;
  std::uint64_t builds = 0;
  std::vector<std::uint64_t> bits;
  // Per block of MEMO_BLOCK_WORDS words of `bits`: the search that last wrote it. A block whose
  // stamp is not `generation` still holds an earlier search's bits and reads as empty, so a new
  // search costs only the blocks it touches (clearing all the bits of a long line at every
  // search of s///g made the searches along it quadratic).
  std::vector<std::uint32_t> stamps;
  std::uint32_t generation = 0;
  std::size_t stride = 0;  // subject length + 1
  bool fresh = false;      // the bits still hold the previous search: start a generation
  // The states of the search in force at bits below dense_bits are kept in `bits`, the rest in
  // `table`. dense_limit is dense_bits once the search has recorded a state and 0 before, so
  // that one test sends a search's first state, and every state of the table, out of line.
  std::size_t dense_bits = 0;
  std::size_t dense_limit = 0;
  SparseTable table;
  // A search has begun but no match attempt has looked for its layout yet (the search may end
  // without one): the program and subject length it is for.
  bool pending = false;
  const unsigned char* pending_program = nullptr;
  std::size_t pending_length = 0;
  std::size_t pending_len = 0;
};

// Most bits the dense visited set may take (64 MiB); the rows of states past them go to the
// sparse table (regex/matcher_memo_sparse.h), which grows with the states a search visits.
constexpr std::size_t MEMO_MAX_BITS = std::size_t{1} << 29;

// Most states (slots x (subject length + 1)) a sparse visited set may number: the bit index of a
// state is a signed 64-bit value.
constexpr std::size_t MEMO_MAX_SPARSE_STATES = std::size_t{1} << 62;

#ifdef VARN_TEST_HOOKS
// Tests set the first to record every search's states in the sparse table, also where the dense
// set fits, and the second (when not 0) to bound that table's entries, so that it fills.
extern bool memo_sparse_for_test;
extern std::size_t memo_sparse_entries_for_test;
#endif

// The layout of `program` (`length` bytes) under the cache in `set`, built when not cached.
const MemoLayout* memo_layout_for(MemoSet* set, const unsigned char* program, std::size_t length);

// Builds the layout of `program` into `layout`.
void memo_build_layout(const unsigned char* program, std::size_t length, MemoLayout* layout);

// Whether the program looked up last is `program` and needs neither a visited set nor spans: a
// search of it then runs the plain backtracker without preparing anything.
inline bool memo_plain_program(const MemoSet* set, const unsigned char* program,
                               std::size_t length) {
  const MemoLayout& last = set->layouts[set->last_used];
  return !last.usable && !last.loops && last.program == program && last.bytes.size() == length;
}

// Prepares `set` for a search of a `len`-byte subject with the program. The layout is looked up
// at the first match attempt (memo_layout_in_force) and the bits are cleared at the first state
// the search records, so that a search the plan settles alone costs nothing here.
inline void memo_begin_search(MemoSet* set, const unsigned char* program, std::size_t length,
                              std::size_t len) {
  set->layout = nullptr;
  set->pending = true;
  set->pending_program = program;
  set->pending_length = length;
  set->pending_len = len;
}

// Finds the layout of the search begun last, when not done yet. Leaves set->layout null (no
// visited set) when the program needs none or cannot use one, or when even the sparse set could
// not number the states of the subject.
void memo_resolve_layout(MemoSet* set);

// memo_resolve_layout for a program that needs no visited set and was the last one looked up:
// the common case of a search repeated along a line, answered without a call.
inline void memo_resolve(MemoSet* set) {
  const MemoLayout& last = set->layouts[set->last_used];
  if (!last.usable && last.program == set->pending_program &&
      last.bytes.size() == set->pending_length) {
    set->pending = false;
    set->layout = nullptr;
    set->spans = last.loops;
    return;
  }
  memo_resolve_layout(set);
}

// The layout in force for a match attempt (null: the plain backtracker).
inline const MemoLayout* memo_layout_in_force(MemoSet* set) {
  if (set == nullptr) return nullptr;
  if (set->pending) memo_resolve(set);
  return set->layout;
}

// Whether the program of the search in force has loops, whose runs over one character the
// matcher may keep as spans (false outside a search).
inline bool memo_spans_in_force(MemoSet* set) {
  if (set == nullptr) return false;
  if (set->pending) memo_resolve(set);
  return set->spans;
}

// Ends the visited set of the search (later calls of the matcher outside a search use none).
inline void memo_end_search(MemoSet* set) {
  set->layout = nullptr;
  set->spans = false;
  set->pending = false;
}

// Words of the visited set that share one generation stamp: a cache line.
constexpr std::size_t MEMO_BLOCK_WORDS = 8;

// Readies the set at the first state the search records (the state operations below call it
// themselves): the dense bits and the sparse table start a generation. Afterwards the rows of
// states below set->dense_limit are dense.
void memo_start_generation(MemoSet* set);
inline void memo_ready(MemoSet* set) {
  if (set->fresh) memo_start_generation(set);
}

// The state operations at or above set->dense_limit: the sparse table, and the first state of a
// search, which readies the set.
std::size_t memo_find_set_slow(MemoSet* set, std::size_t from, std::size_t to);
void memo_fill_slow(MemoSet* set, std::size_t from, std::size_t to);
bool memo_visit_bit_slow(MemoSet* set, std::size_t bit);

// Word `index` of the dense visited set, cleared first when its block belongs to an earlier
// search.
inline std::uint64_t& memo_word(MemoSet* set, std::size_t index) {
  const std::size_t block = index / MEMO_BLOCK_WORDS;
  if (set->stamps[block] != set->generation) {
    set->stamps[block] = set->generation;
    std::memset(&set->bits[block * MEMO_BLOCK_WORDS], 0, MEMO_BLOCK_WORDS * sizeof(std::uint64_t));
  }
  return set->bits[index];
}

// The first bit set from `from` to `to` (both included, in one row of states), or to + 1 when
// there is none.
inline std::size_t memo_find_set(MemoSet* set, std::size_t from, std::size_t to) {
  if (to >= set->dense_limit) [[unlikely]]
    return memo_find_set_slow(set, from, to);
  return bit_find_set(from, to, [set](std::size_t index) { return memo_word(set, index); });
}

// Sets the bits from `from` to `to` (both included, in one row; none when from > to).
inline void memo_fill(MemoSet* set, std::size_t from, std::size_t to) {
  if (to >= set->dense_limit) [[unlikely]]
    return memo_fill_slow(set, from, to);
  bit_fill(from, to, [set](std::size_t index) -> std::uint64_t& { return memo_word(set, index); });
}

// Marks the state at bit `bit` (slot x stride + position) visited; returns false when it
// already was.
inline bool memo_visit_bit(MemoSet* set, std::size_t bit) {
  if (bit >= set->dense_limit) [[unlikely]]
    return memo_visit_bit_slow(set, bit);
  return bit_visit(memo_word(set, bit >> 6), bit);
}

}  // namespace varn
