// Fuzz target of the regular-expression engine: regcomp over a random pattern, the program
// checker after every compile, then regexec and regexec_at over a random subject, with the
// results checked for consistency and against the plain search (no plan, no visited set, no
// stepped runs). Seeds: fuzz/corpus/regex_fuzz/ (made by fuzz/make_seeds.py).
//
// Input: byte 0 chooses the character set (bits 0-1), REG_EXTENDED (bit 2), REG_ICASE (bit 3),
// REG_NEWLINE (bit 4), REG_NOSUB (bit 5), REG_NOTBOL (bit 6) and REG_NOTEOL (bit 7); byte 1 gives
// the register count (low nibble, 0..10) and the character at which regexec_at starts (high
// nibble). The pattern runs to the first NUL, the subject is the rest (NULs included).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "charset/ctype.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/plain_paths.h"
#include "regex/program_check.h"
#include "regex/regex_api.h"

namespace {

using namespace varn;

// Patterns up to 256 bytes and subjects up to 48 bytes: enough for every construct, while the
// backtracking matcher's exponential cases (documented in docs/RELIABILITY.md) stay short.
constexpr std::size_t MAX_PATTERN = 256;
constexpr std::size_t MAX_SUBJECT = 48;
constexpr std::size_t MAX_REGISTERS = 10;

// Instructions the plain search may execute, all its match attempts together. The plain
// backtracker is exponential on some patterns; a search that runs out gives REG_ESPACE and is not
// compared, so the reference never makes an input slow. Ordinary searches over 48 bytes take a few
// thousand.
constexpr std::size_t PLAIN_STEP_BUDGET = 100000;

// A search with the fast paths against the plain one: the same result and the same registers
// (leftmost, then longest, and the groups of the path that found it are one answer).
void compare_with_plain(const char* what, int fast, const regmatch_t* fast_registers, int plain,
                        const regmatch_t* plain_registers, bool positions, std::size_t nmatch) {
  if (fast == REG_ESPACE || plain == REG_ESPACE) return;
  if (fast != plain)
    varn_fuzz::invariant_failed(what, "the plain search differs on whether it matches");
  if (fast == REG_SUCCESS && positions &&
      std::memcmp(fast_registers, plain_registers, nmatch * sizeof(regmatch_t)) != 0) {
    varn_fuzz::invariant_failed(what, "the plain search gives other registers");
  }
}

void check_compiled(const PatternBuffer& buf, const char* when) {
  ProgramProblem problem = check_program(buf.program, buf.program_length);
  if (!problem.ok) {
    char detail[160];
    std::snprintf(detail, sizeof detail, "%s: address %zu: %s", when, problem.address,
                  problem.reason);
    varn_fuzz::invariant_failed("program check", detail);
  }
}

// The registers of a successful search: the match within [start, len], groups inside the text
// or -1/-1, and -1/-1 beyond re_nsub.
void check_registers(const regmatch_t* pm, std::size_t nmatch, std::size_t nsub, std::size_t start,
                     std::size_t len) {
  for (std::size_t r = 0; r < nmatch; ++r) {
    regoff_t so = pm[r].rm_so;
    regoff_t eo = pm[r].rm_eo;
    if (r > nsub) {
      if (so != -1 || eo != -1) varn_fuzz::invariant_failed("registers", "entry beyond re_nsub");
      continue;
    }
    if (so == -1 && eo == -1 && r > 0) continue;
    if (so < 0 || eo < so || static_cast<std::size_t>(eo) > len) {
      varn_fuzz::invariant_failed("registers", r == 0 ? "match outside the text" : "group");
    }
    if (r == 0 && static_cast<std::size_t>(so) < start) {
      varn_fuzz::invariant_failed("registers", "match before the start offset");
    }
  }
}

void check_result(int result, const char* what) {
  if (result != REG_SUCCESS && result != REG_NOMATCH && result != REG_ESPACE) {
    varn_fuzz::invariant_failed("search result", what);
  }
}

// Offset of the `k`th character start of the subject (or its length when it has fewer).
std::size_t character_start(const unsigned char* text, std::size_t len, unsigned k) {
  std::size_t pos = 0;
  for (unsigned i = 0; i < k && pos < len; ++i) pos += mb_char_length(text[pos]);
  return pos < len ? pos : len;
}

void run_one(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  unsigned mode = data[0];
  ctype_select(mode & 3);
  int cflags = 0;
  if ((mode & 4) != 0) cflags |= REG_EXTENDED;
  if ((mode & 8) != 0) cflags |= REG_ICASE;
  if ((mode & 16) != 0) cflags |= REG_NEWLINE;
  if ((mode & 32) != 0) cflags |= REG_NOSUB;
  int eflags = 0;
  if ((mode & 64) != 0) eflags |= REG_NOTBOL;
  if ((mode & 128) != 0) eflags |= REG_NOTEOL;
  std::size_t nmatch = (data[1] & 15) % (MAX_REGISTERS + 1);
  unsigned start_char = data[1] >> 4;

  const auto* rest = reinterpret_cast<const char*>(data + 2);
  std::size_t rest_len = size - 2;
  const void* nul = std::memchr(rest, 0, rest_len);
  std::size_t pattern_len = nul != nullptr ? static_cast<const char*>(nul) - rest : rest_len;
  if (pattern_len > MAX_PATTERN) return;
  std::string pattern(rest, pattern_len);
  std::string subject;
  if (nul != nullptr) subject.assign(rest + pattern_len + 1, rest_len - pattern_len - 1);
  if (subject.size() > MAX_SUBJECT) return;

  PatternBuffer buf;
  std::memset(&buf, 0xA5, sizeof buf);  // regcomp must set every field
  int code = regcomp(&buf, pattern.c_str(), cflags);
  if (code != REG_SUCCESS) {
    if (code < 4 || code == REG_ECLOSEPAREN || code >= 17) {
      varn_fuzz::invariant_failed("regcomp code", std::to_string(code).c_str());
    }
    char message[64];
    regerror(code, &buf, message, sizeof message);
    regfree(&buf);
    return;
  }
  check_compiled(buf, "after regcomp");

  const auto* text = reinterpret_cast<const unsigned char*>(subject.data());
  std::size_t c_len = std::strlen(subject.c_str());
  regmatch_t first[MAX_REGISTERS];
  regmatch_t again[MAX_REGISTERS];
  bool positions = (cflags & REG_NOSUB) == 0 && nmatch > 0;

  // regexec over the text up to its first NUL, with registers, without, and once more: the
  // matcher rewrites the program while it runs, so a second search must see the same program.
  int with_registers = regexec(&buf, subject.c_str(), nmatch, first, eflags);
  check_result(with_registers, "regexec");
  check_compiled(buf, "after regexec");
  if (with_registers == REG_SUCCESS && positions) {
    check_registers(first, nmatch, buf.re_nsub, 0, c_len);
  }
  regmatch_t plain[MAX_REGISTERS];
  {
    varn_fuzz::PlainPaths reference(PLAIN_STEP_BUDGET);
    int result = regexec(&buf, subject.c_str(), nmatch, plain, eflags);
    compare_with_plain("regexec against plain", with_registers, first, result, plain, positions,
                       nmatch);
  }
  int without = regexec(&buf, subject.c_str(), 0, nullptr, eflags);
  if (with_registers != REG_ESPACE && without != REG_ESPACE && without != with_registers) {
    varn_fuzz::invariant_failed("regexec", "registers change whether it matches");
  }
  int repeated = regexec(&buf, subject.c_str(), nmatch, again, eflags);
  if (with_registers != REG_ESPACE && repeated != REG_ESPACE) {
    if (repeated != with_registers) varn_fuzz::invariant_failed("regexec", "second search differs");
    if (repeated == REG_SUCCESS && positions &&
        std::memcmp(first, again, nmatch * sizeof(regmatch_t)) != 0) {
      varn_fuzz::invariant_failed("regexec", "second search gives other registers");
    }
  }

  // regexec_at over the whole subject, NULs included, from a character start. From 0 with the
  // subject free of NULs it is the same search as regexec.
  std::size_t start = character_start(text, subject.size(), start_char);
  int at = regexec_at(&buf, subject.data(), subject.size(), start, nmatch, again, eflags);
  check_result(at, "regexec_at");
  check_compiled(buf, "after regexec_at");
  if (at == REG_SUCCESS && positions) {
    check_registers(again, nmatch, buf.re_nsub, start, subject.size());
  }
  {
    varn_fuzz::PlainPaths reference(PLAIN_STEP_BUDGET);
    int result = regexec_at(&buf, subject.data(), subject.size(), start, nmatch, plain, eflags);
    compare_with_plain("regexec_at against plain", at, again, result, plain, positions, nmatch);
  }
  if (start == 0 && c_len == subject.size() && at != REG_ESPACE && with_registers != REG_ESPACE) {
    if (at != with_registers) varn_fuzz::invariant_failed("regexec_at", "differs from regexec");
    if (at == REG_SUCCESS && positions &&
        std::memcmp(first, again, nmatch * sizeof(regmatch_t)) != 0) {
      varn_fuzz::invariant_failed("regexec_at", "registers differ from regexec");
    }
  }
  regfree(&buf);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varn_fuzz::install_abandon_hook();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    run_one(data, size);
  } catch (const varn_fuzz::RunEnded&) {
    // regerror ends the run only for a code outside 0..16, which regcomp never returns.
    varn_fuzz::invariant_failed("regex engine", "ended the run");
  }
  return 0;
}
