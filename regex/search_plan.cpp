// The analysis behind a search plan: a walk of the byte program as a graph of instructions.
// Relies on regex/program_format.h and on the matcher's rules for each instruction.
// Tests: tests/regex/search_plan_test.cpp, tests/regex/differential_search_test.cpp.
#include "regex/search_plan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "regex/literal_search.h"
#include "regex/matcher.h"
#include "regex/pattern_compiler.h"
#include "regex/program_format.h"
#include "support/fault_injection.h"

namespace varn {

namespace {

// The graph: one node per instruction, in program order, plus the end of the program. An edge
// leads from an instruction to every instruction that the matcher may execute next on the
// path of one match: the next instruction, a jump target, the resume target of every failure
// point the instruction pushes, and the loop exits that the empty-pass rules jump to. A
// successful match follows a path of this graph from the first instruction to the end (the
// failure points it resumed are edges from the instruction that pushed them), and every
// instruction on that path executed successfully.
struct ProgramGraph {
  std::vector<std::size_t> address;             // address of node i; node count() is the end
  std::vector<std::vector<std::size_t>> edges;  // successors of each instruction node
  bool ok = true;                               // false: the program could not be walked

  std::size_t count() const { return address.size(); }
};

// Node of address `a` (the end for a == program length), or -1 when `a` is no instruction start.
std::ptrdiff_t node_of(const ProgramGraph& g, std::size_t a, std::size_t end) {
  if (a == end) return static_cast<std::ptrdiff_t>(g.count());
  std::size_t lo = 0;
  std::size_t hi = g.count();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (g.address[mid] < a) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo < g.count() && g.address[lo] == a ? static_cast<std::ptrdiff_t>(lo) : -1;
}

bool is_loop_jump(unsigned char op) {
  return opcode_has(op, OPP_LOOP_JUMP);
}

ProgramGraph build_graph(const unsigned char* prog, std::size_t end) {
  ProgramGraph g;
  for (std::size_t at = 0; at < end;) {
    const std::size_t n = instruction_length(prog, end, at);
    if (n == 0) {
      g.ok = false;
      return g;
    }
    g.address.push_back(at);
    at += n;
  }
  g.edges.resize(g.count());
  for (std::size_t i = 0; i < g.count() && g.ok; ++i) {
    const std::size_t at = g.address[i];
    const unsigned char op = prog[at];
    const std::size_t next = at + instruction_length(prog, end, at);
    std::vector<std::size_t> to;
    auto add_target = [&](std::size_t from) {
      const std::ptrdiff_t t = jump_target(prog, from);
      if (t < 0 || static_cast<std::size_t>(t) > end) {
        g.ok = false;
        return;
      }
      to.push_back(static_cast<std::size_t>(t));
      // A jump back to a loop's OP_ON_FAIL_JUMP may leave the loop at once (an empty pass).
      const auto tu = static_cast<std::size_t>(t);
      if (tu + JUMP_LENGTH <= end && prog[tu] == OP_ON_FAIL_JUMP) {
        const std::ptrdiff_t exit = jump_target(prog, tu);
        if (exit >= 0 && static_cast<std::size_t>(exit) <= end) {
          to.push_back(static_cast<std::size_t>(exit));
        }
      }
    };
    switch (opcode_step(op)) {
      case STEP_END:
        to.push_back(end);
        break;
      case STEP_JUMP:
        add_target(at);
        break;
      case STEP_BRANCH:
        to.push_back(next);
        add_target(at);
        break;
      case STEP_NEXT:
        to.push_back(next);
        break;
    }
    // The empty-pass exit of a repeated group: the loop jump that follows leads back to the
    // loop's OP_ON_FAIL_JUMP, whose target is where the exit resumes.
    if (op == OP_GROUP_END && next + JUMP_LENGTH <= end && closes_group_loop(prog[next])) {
      add_target(next);
    }
    for (std::size_t a : to) {
      const std::ptrdiff_t node = node_of(g, a, end);
      if (node < 0) {
        g.ok = false;
        break;
      }
      g.edges[i].push_back(static_cast<std::size_t>(node));
    }
  }
  return g;
}

// Whether the end is reachable from the first instruction on paths that avoid every node
// marked in `blocked`.
bool end_reachable(const ProgramGraph& g, const std::vector<char>& blocked) {
  const std::size_t end_node = g.count();
  if (end_node == 0) return true;  // an empty program matches the empty string
  std::vector<char> seen(end_node + 1, 0);
  std::vector<std::size_t> work;
  if (blocked[0] != 0) return false;
  seen[0] = 1;
  work.push_back(0);
  while (!work.empty()) {
    const std::size_t i = work.back();
    work.pop_back();
    if (i == end_node) return true;
    for (std::size_t j : g.edges[i]) {
      if (seen[j] != 0 || (j < end_node && blocked[j] != 0)) continue;
      seen[j] = 1;
      work.push_back(j);
    }
  }
  return false;
}

bool consumes(unsigned char op) {
  return opcode_has(op, OPP_CONSUMES);
}

// Marks in plan->first_byte every byte with which the consuming instruction at `at` may take
// its first character, by the matcher's rule for that instruction.
void add_first_bytes(const PatternBuffer& pattern, std::size_t at, SearchPlan* plan) {
  const unsigned char* prog = pattern.program;
  const unsigned char* fold = pattern.case_fold_table;
  const unsigned char op = prog[at];
  for (unsigned b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    const bool lead = mb_trail_table[c] != 0;
    const unsigned char f = fold != nullptr ? fold[c] : c;
    bool may = false;
    switch (op) {
      case OP_EXACT_N:
        // Without a fold table the bytes are compared as they are; with one a lead byte is
        // compared exactly and a single byte folded.
        may =
            (fold == nullptr || lead) ? c == exact_text(prog, at)[0] : f == exact_text(prog, at)[0];
        break;
      case OP_ANY_CHAR:
        may = lead || !(((pattern.syntax_bits & SYN_DOT_NEWLINE) == 0 && f == '\n') ||
                        ((pattern.syntax_bits & SYN_DOT_NOT_NUL) != 0 && f == '\0'));
        break;
      case OP_CHARSET:
      case OP_CHARSET_NOT:
        // A multi-byte character's code is not known from its lead byte: any lead byte may
        // begin a member of a set with ranges, or of a negated set.
        may = lead ? (op == OP_CHARSET_NOT || charset_range_count(charset_operand(prog, at)) != 0)
                   : charset_contains(f, op, charset_operand(prog, at));
        break;
      case OP_WORD_CHAR:
        may = word_syntax_table[c] != 0;
        break;
      case OP_NOT_WORD_CHAR:
        may = word_syntax_table[c] == 0;
        break;
      default:
        may = true;
        break;
    }
    if (may) plan->first_byte[c] = 1;
  }
}

// Instructions that consume nothing and always go on to the next one; passing them does not
// move the position at which the first character is taken.
bool linear_zero_width(unsigned char op) {
  return opcode_has(op, OPP_ZERO_WIDTH) || op == OP_GROUP_START;
}

void copy_literal(const unsigned char* prog, std::size_t at, unsigned char* out,
                  std::size_t* out_len) {
  std::size_t n = exact_length(prog, at);
  if (n > PLAN_LITERAL_MAX) n = PLAN_LITERAL_MAX;
  std::memcpy(out, exact_text(prog, at), n);
  *out_len = n;
}

// A plan that filters nothing.
void plan_nothing(SearchPlan* plan) {
  std::memset(plan->first_byte, 1, sizeof plan->first_byte);
  plan->can_match_empty = true;
  plan->anchored = false;
  plan->literal_only = false;
  plan->set_run = false;
  plan->set_first = 0;
  plan->set_loop = 0;
  plan->halves.found = false;
  plan->prefix_len = 0;
  plan->required_len = 0;
  plan->first_byte_count = 256;
  plan->first_byte_low = 0;
  plan->first_byte_high = 255;
  plan->first_byte_range = true;
}

}  // namespace

void build_search_plan(const PatternBuffer& pattern, SearchPlan* plan) {
  plan->ctype = current_ctype;
  plan->literal_fold = literal_fold_for(pattern.case_fold_table);
  plan->literal_table = literal_table_for(pattern.case_fold_table);
  plan->prefix_hit_matches = false;
  plan->no_lead_bytes = true;
  plan->leads_high = true;
  plan->leads_two_bytes = true;
  plan->max_trail = 0;
  for (unsigned b = 0; b < 256; ++b) {
    if (mb_trail_table[b] == 0) continue;
    if (mb_trail_table[b] > plan->max_trail) plan->max_trail = mb_trail_table[b];
    plan->no_lead_bytes = false;
    if (b < 0x80) plan->leads_high = false;
    if (mb_trail_table[b] != 1) plan->leads_two_bytes = false;
  }
  plan_nothing(plan);
  const unsigned char* prog = pattern.program;
  const std::size_t end = pattern.program_length;
  if (prog == nullptr) return;
  const ProgramGraph g = build_graph(prog, end);
  if (!g.ok) return;
  const std::size_t n = g.count();

  // First bytes: the consuming instructions reachable from the start without consuming.
  std::memset(plan->first_byte, 0, sizeof plan->first_byte);
  bool empty = n == 0;
  std::vector<std::size_t> firsts;  // addresses of those instructions
  {
    std::vector<char> seen(n + 1, 0);
    std::vector<std::size_t> work{0};
    seen[0] = 1;
    while (!work.empty()) {
      const std::size_t i = work.back();
      work.pop_back();
      if (i == n) {
        empty = true;
        continue;
      }
      if (consumes(prog[g.address[i]])) {
        add_first_bytes(pattern, g.address[i], plan);
        firsts.push_back(g.address[i]);
        continue;
      }
      for (std::size_t j : g.edges[i]) {
        if (seen[j] == 0) {
          seen[j] = 1;
          work.push_back(j);
        }
      }
    }
  }
  if (empty) {
    plan_nothing(plan);
  } else {
    plan->can_match_empty = false;
  }

  // Anchoring: every path passes "\`", or "^" where it cannot follow a newline; both fail
  // anywhere but at offset 0, and a match never begins after its own later positions.
  std::vector<char> blocked(n, 0);
  const bool newline_edge = (pattern.pattern_flags & PF_NEWLINE_IS_LINE_EDGE) != 0;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char op = prog[g.address[i]];
    blocked[i] = op == OP_BUF_BEGIN || (op == OP_LINE_BEGIN && !newline_edge) ? 1 : 0;
  }
  plan->anchored = !end_reachable(g, blocked);

  // A prefix: the first instruction that is not zero-width and linear is an OP_EXACT_N, so
  // every match takes its literal first (a match at d has the literal's bytes at d).
  std::size_t first = 0;
  while (first < n && linear_zero_width(prog[g.address[first]])) ++first;
  if (first < n && prog[g.address[first]] == OP_EXACT_N) {
    copy_literal(prog, g.address[first], plan->prefix, &plan->prefix_len);
    plan->literal_only = n == 1 && pattern.re_nsub == 0;
  } else if (!empty && !firsts.empty()) {
    // Or every first instruction is an OP_EXACT_N ("in|index"): every match begins with the
    // bytes their literals share. One shared byte is left to the first-byte filter.
    std::size_t common = prog[firsts[0]] == OP_EXACT_N ? exact_length(prog, firsts[0]) : 0;
    const unsigned char* first_text = exact_text(prog, firsts[0]);
    for (std::size_t at : firsts) {
      if (prog[at] != OP_EXACT_N) {
        common = 0;
        break;
      }
      std::size_t k = 0;
      const unsigned char* text = exact_text(prog, at);
      while (k < common && k < exact_length(prog, at) && text[k] == first_text[k]) ++k;
      common = k;
    }
    if (common >= 2) {
      copy_literal(prog, firsts[0], plan->prefix, &plan->prefix_len);
      if (plan->prefix_len > common) plan->prefix_len = common;
    }
  }

  // A set run: OP_CHARSET(_NOT) X | OP_ON_FAIL_JUMP -> end | OP_CHARSET(_NOT) Y | a loop jump
  // back to the OP_ON_FAIL_JUMP, and nothing else. "X+" (extended syntax, or "\+") is the same
  // with Y = X, written OP_DUMMY_FAIL_JUMP -> Y | OP_ON_FAIL_JUMP -> end | Y | a loop jump back:
  // the first pass takes Y once, and the loop then takes the longest run of Y.
  if (pattern.re_nsub == 0 && n == 4) {
    const auto is_set = [&](std::size_t at) {
      return prog[at] == OP_CHARSET || prog[at] == OP_CHARSET_NOT;
    };
    const auto is_run_loop = [&](std::size_t k) {
      const std::size_t f = g.address[k];
      const std::size_t y = g.address[k + 1];
      const std::size_t j = g.address[k + 2];
      return prog[f] == OP_ON_FAIL_JUMP &&
             jump_target(prog, f) == static_cast<std::ptrdiff_t>(end) && is_set(y) &&
             is_loop_jump(prog[j]) && jump_target(prog, j) == static_cast<std::ptrdiff_t>(f) &&
             j + JUMP_LENGTH == end;
    };
    const std::size_t x = g.address[0];
    if (is_set(x) && is_run_loop(1)) {
      plan->set_run = true;
      plan->set_first = x;
      plan->set_loop = g.address[2];
    } else if (prog[x] == OP_DUMMY_FAIL_JUMP &&
               jump_target(prog, x) == static_cast<std::ptrdiff_t>(g.address[2]) &&
               is_run_loop(1)) {
      plan->set_run = true;
      plan->set_first = g.address[2];
      plan->set_loop = g.address[2];
    }
  }

  find_halves_shape(pattern, &plan->halves);

  // A required literal: the longest OP_EXACT_N that every path to the end passes.
  std::size_t best = n;
  std::fill(blocked.begin(), blocked.end(), 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = g.address[i];
    if (prog[at] != OP_EXACT_N) continue;
    if (best < n && exact_length(prog, at) <= exact_length(prog, g.address[best])) continue;
    blocked[i] = 1;
    if (!end_reachable(g, blocked)) best = i;
    blocked[i] = 0;
  }
  if (best < n && best != first) {
    copy_literal(prog, g.address[best], plan->required, &plan->required_len);
  }
  std::size_t count = 0;
  plan->first_byte_high = 0;
  for (unsigned b = 256; b-- > 0;) {
    if (plan->first_byte[b] == 0) continue;
    if (count == 0) plan->first_byte_high = static_cast<unsigned char>(b);
    ++count;
    plan->first_byte_low = static_cast<unsigned char>(b);
  }
  plan->first_byte_count = count;
  plan->first_byte_range =
      count != 0 &&
      count == static_cast<std::size_t>(plan->first_byte_high - plan->first_byte_low) + 1;
  bool one_byte_lower = plan->leads_high;
  for (std::size_t k = 0; k < plan->prefix_len; ++k) {
    const unsigned char c = plan->prefix[k];
    if (c >= 0x80 || (c >= 'A' && c <= 'Z')) one_byte_lower = false;
  }
  plan->prefix_hit_matches =
      plan->literal_fold == FOLD_NONE || (plan->literal_fold == FOLD_ASCII && one_byte_lower);
}

const SearchPlan* search_plan_for(const PatternBuffer& pattern) {
  if (pattern.first_byte_map == nullptr) {
    auto* plan = fault_due(FAULT_ALLOCATION)
                     ? nullptr
                     : static_cast<SearchPlan*>(std::malloc(sizeof(SearchPlan)));
    if (plan == nullptr) return nullptr;  // the plain search needs no plan
    // The analysis allocates as it walks (through `new`, so the fault point and the new handler
    // see it); memory it cannot get means no plan, never an exception out of regexec. The next
    // search tries again.
    try {
      build_search_plan(pattern, plan);
    } catch (const std::bad_alloc&) {
      std::free(plan);
      return nullptr;
    }
    // The record is the caller's own, reached through a const path (see the header); only
    // this field changes, the flags stay as the caller set them.
    const_cast<PatternBuffer&>(pattern).first_byte_map = plan->first_byte;
  }
  // first_byte is the plan's first member, so the map's address is the plan's.
  const auto* plan = reinterpret_cast<const SearchPlan*>(pattern.first_byte_map);
  return plan->ctype == current_ctype ? plan : nullptr;
}

}  // namespace varn
