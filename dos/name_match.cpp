// The file-name wildcard matcher and its small text helpers. Tests: tests/dos/name_match_test.cpp,
// tests/e2e/cases_wildcard_depth.py.
#include "dos/name_match.h"

#include <cstring>

#include "dos/cmdline_memory.h"
#include "dos/cmdline_options.h"
#include "dos/dos_context.h"
#include "dos/lead_bytes.h"

namespace varn {

namespace {

// One unit of a name or pattern and its length in bytes: a double-byte character is
// lead * 256 + second byte; any other byte is its value with A to Z folded to a to z.
struct Unit {
  unsigned value;
  std::size_t len;
};

Unit unit_at(const DosContext& ctx, const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  if (starts_double_byte(ctx, p)) return {static_cast<unsigned>(p[0]) * 256u + p[1], 2};
  unsigned c = p[0];
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  return {c, 1};
}

// Most flags the memo of a match may take (1 MiB); a longer name and pattern are matched without
// it.
constexpr std::size_t MEMO_LIMIT = std::size_t{1} << 20;

// A star whose try is under way: the rest of the pattern after it is being tried at `name`.
struct StarTry {
  const char* name;
  const char* pattern;
};

// The stars under way, the innermost last. The first few live in the record itself, so a
// pattern with a handful of stars costs no allocation; more move to the heap, grown as needed
// and freed by the caller through release_stars.
constexpr std::size_t LOCAL_STARS = 16;

struct StarStack {
  StarTry local[LOCAL_STARS];
  StarTry* tries = local;
  std::size_t count = 0;
  std::size_t capacity = LOCAL_STARS;
};

void push_star(StarStack& stars, const char* name, const char* pattern) {
  if (stars.count == stars.capacity) {
    std::size_t grown = stars.capacity * 2;
    auto* moved = static_cast<StarTry*>(cmdline_realloc(
        stars.tries == stars.local ? nullptr : stars.tries, grown * sizeof(StarTry)));
    if (stars.tries == stars.local) std::memcpy(moved, stars.local, sizeof stars.local);
    stars.tries = moved;
    stars.capacity = grown;
  }
  stars.tries[stars.count++] = StarTry{name, pattern};
}

void release_stars(StarStack& stars) {
  if (stars.tries != stars.local) cmdline_free(stars.tries);
}

struct Matcher {
  const DosContext* ctx;  // its lead bytes
  bool dot_rules;
  // The places where the rest of the pattern was tried after a star and failed, one flag per pair
  // of name and pattern positions (null: no memo). A try depends on nothing but the two positions,
  // so no place is tried twice, and a star never backtracks over ground already covered.
  const char* name_start;
  const char* pattern_start;
  std::size_t pattern_width;  // pattern length + 1
  unsigned char* failed;

  bool at_dot(const char* name) const { return dot_rules && *name == '.'; }

  // A bracket set at `pattern` (just after '['). On success stores the pattern position after the
  // closing ']' and whether the name's unit is accepted.
  bool bracket(const char*& pattern, unsigned unit, bool& accepted) const {
    bool negate = *pattern == '^';
    if (negate) ++pattern;
    bool in_set = false;
    bool first = true;
    for (;;) {
      if (*pattern == '\0') return false;
      if (!first && *pattern == ']') break;
      first = false;
      Unit low = unit_at(*ctx, pattern);
      pattern += low.len;
      Unit high = low;
      if (pattern[0] == '-' && pattern[1] != ']' && pattern[1] != '\0') {
        high = unit_at(*ctx, pattern + 1);
        pattern += 1 + high.len;
      }
      if (dot_rules && (low.value == '.' || high.value == '.')) return false;
      if (low.value <= unit && unit <= high.value) in_set = true;
    }
    ++pattern;
    accepted = in_set != negate;
    return true;
  }

  // A brace group at `pattern` (just after '{'). On success stores the pattern position after the
  // closing '}' and the number of name bytes the longest matching alternative takes (-1: none).
  bool braces(const char*& pattern, const char* name, std::ptrdiff_t& taken) const {
    taken = -1;
    for (;;) {
      // An alternative takes its first unit whatever it is, then units up to ',' or '}'.
      const char* n = name;
      bool equal = true;
      bool first = true;
      while (first || (*pattern != ',' && *pattern != '}')) {
        if (*pattern == '\0') return false;
        first = false;
        Unit p = unit_at(*ctx, pattern);
        pattern += p.len;
        if (dot_rules && p.value == '.') return false;
        if (!equal) continue;
        if (*n == '\0') {
          equal = false;
          continue;
        }
        Unit u = unit_at(*ctx, n);
        if (u.value != p.value) {
          equal = false;
        } else {
          n += u.len;
        }
      }
      if (equal && n - name > taken) taken = n - name;
      if (*pattern == ',') ++pattern;
      if (*pattern == '}') {
        ++pattern;
        return true;
      }
      if (*pattern == '\0') return false;
    }
  }

  std::size_t slot(const char* name, const char* pattern) const {
    return static_cast<std::size_t>(name - name_start) * pattern_width +
           static_cast<std::size_t>(pattern - pattern_start);
  }
  bool tried_before(const char* name, const char* pattern) const {
    return failed != nullptr && failed[slot(name, pattern)] != 0;
  }
  void mark_failed(const char* name, const char* pattern) const {
    if (failed != nullptr) failed[slot(name, pattern)] = 1;
  }

  // Whether the name from `name` on matches the pattern from `pattern` on. A star tries the rest
  // of the pattern at each place it can reach, nearest first; the first success is the result.
  // The stars whose tries are under way are kept in `stars` (the innermost last) rather than on
  // the call stack, so a pattern of many stars that each match cannot exhaust the stack.
  bool match(const char* name, const char* pattern, StarStack& stars) const {
    stars.count = 0;
    for (;;) {
      if (try_rest(name, pattern, stars)) return true;
      // The try of the innermost star failed at its place: the star takes one more unit, or,
      // when it cannot, fails in turn, which fails the try of the star before it.
      for (;;) {
        if (stars.count == 0) return false;
        StarTry& top = stars.tries[stars.count - 1];
        mark_failed(top.name, top.pattern);
        if (*top.name == '\0' || at_dot(top.name)) {
          --stars.count;
          continue;
        }
        top.name += unit_at(*ctx, top.name).len;
        if (!tried_before(top.name, top.pattern)) {
          name = top.name;
          pattern = top.pattern;
          break;
        }
      }
    }
  }

  // Matches without going back, from (`name`, `pattern`) to the end of the pattern or to a star;
  // a star is pushed on `stars` with its first try here. False: this try fails.
  bool try_rest(const char* name, const char* pattern, StarStack& stars) const {
    for (;;) {
      switch (*pattern) {
        case '\0':
          return *name == '\0';
        case '?':
          if (*name == '\0' || at_dot(name)) return false;
          name += unit_at(*ctx, name).len;
          ++pattern;
          break;
        case '*':
          // A run of stars matches what one star matches.
          while (*pattern == '*') ++pattern;
          push_star(stars, name, pattern);
          if (tried_before(name, pattern)) return false;
          break;
        case '.':
          if (!dot_rules) goto ordinary;
          if (*name == '.') {
            ++name;
          } else if (*name != '\0') {
            return false;
          }
          ++pattern;
          break;
        case '[': {
          if (*name == '\0' || at_dot(name)) return false;
          ++pattern;
          Unit u = unit_at(*ctx, name);
          bool accepted = false;
          if (!bracket(pattern, u.value, accepted) || !accepted) return false;
          name += u.len;
          break;
        }
        case '{': {
          if (*name == '\0' || at_dot(name)) return false;
          ++pattern;
          std::ptrdiff_t taken = -1;
          if (!braces(pattern, name, taken) || taken < 0) return false;
          name += taken;
          break;
        }
        default:
        ordinary : {
          if (*name == '\0') return false;
          Unit p = unit_at(*ctx, pattern);
          Unit u = unit_at(*ctx, name);
          if (p.value != u.value) return false;
          pattern += p.len;
          name += u.len;
          break;
        }
      }
    }
  }
};

}  // namespace

bool match_name(DosContext& ctx, const char* name, const char* pattern) {
  ensure_dos_lead_bytes(ctx);
  std::size_t name_len = std::strlen(name);
  std::size_t pattern_len = std::strlen(pattern);
  Matcher matcher{&ctx,   (ctx.options & OPT_DOT_RULES) != 0, name, pattern, pattern_len + 1,
                  nullptr};
  if (std::strchr(pattern, '*') != nullptr && name_len < MEMO_LIMIT &&
      (name_len + 1) <= MEMO_LIMIT / (pattern_len + 1)) {
    matcher.failed = static_cast<unsigned char*>(cmdline_alloc((name_len + 1) * (pattern_len + 1)));
  }
  StarStack stars;
  bool matches = matcher.match(name, pattern, stars);
  release_stars(stars);
  cmdline_free(matcher.failed);
  return matches;
}

bool has_wildcard(DosContext& ctx, const char* text) {
  ensure_dos_lead_bytes(ctx);
  for (const char* p = text; *p != '\0'; ++p) {
    if (starts_double_byte(ctx, reinterpret_cast<const unsigned char*>(p))) {
      ++p;
    } else if (std::strchr("*?[{", *p) != nullptr) {
      return true;
    }
  }
  return false;
}

std::ptrdiff_t last_separator(DosContext& ctx, const char* text, std::size_t len) {
  ensure_dos_lead_bytes(ctx);
  std::ptrdiff_t slash = -1;
  std::ptrdiff_t colon = -1;
  for (std::size_t i = 0; i < len; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(text + i);
    if (ctx.lead_bytes[p[0]] && i + 1 < len && p[1] != 0) {
      ++i;
    } else if (p[0] == '/' || p[0] == '\\') {
      slash = static_cast<std::ptrdiff_t>(i);
    } else if (p[0] == ':') {
      colon = static_cast<std::ptrdiff_t>(i);
    }
  }
  return slash >= 0 ? slash : colon;
}

char* lower_ascii_in_place(DosContext& ctx, char* text) {
  ensure_dos_lead_bytes(ctx);
  for (char* p = text; *p != '\0'; ++p) {
    if (starts_double_byte(ctx, reinterpret_cast<const unsigned char*>(p))) {
      ++p;
    } else if (*p >= 'A' && *p <= 'Z') {
      *p = static_cast<char>(*p - 'A' + 'a');
    }
  }
  return text;
}

}  // namespace varn
