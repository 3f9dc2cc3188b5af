// regcomp, regexec, regexec_at, regerror and regfree over the compiler and the search.
// Tests: tests/regex/api_*.cpp, tests/regex/match_*.cpp.
#include <cstdlib>
#include <cstring>
#include <new>

#include "regex/error_codes.h"
#include "regex/matcher.h"
#include "regex/pattern_compiler.h"
#include "regex/regex_api.h"
#include "regex/search.h"
#include "support/fatal_error.h"
#include "support/fault_injection.h"

namespace varn {

namespace {

// Bytes of the case-fold table: one per byte value.
constexpr std::size_t FOLD_TABLE_SIZE = 256;

// The common body of regexec and regexec_at.
int search_text(const PatternBuffer* preg, const unsigned char* text, std::size_t len,
                std::size_t start, std::size_t nmatch, regmatch_t* pmatch, int eflags) {
  // When this is false the search is handed no registers and pmatch is never touched, so a caller
  // with nmatch 0 may pass a null pmatch.
  const bool positions = (preg->pattern_flags & PF_NO_POSITIONS) == 0 && nmatch > 0;
  // A private copy carries the per-call flags; it shares the program, so the matcher's rewrites
  // reach the caller's compiled pattern.
  PatternBuffer copy = *preg;
  // Cleared first because the lines below only OR bits in and could not turn off one already set
  // in the compiled pattern.
  copy.pattern_flags = static_cast<std::uint8_t>(
      copy.pattern_flags & ~(PF_NOT_AT_LINE_START | PF_NOT_AT_LINE_END | PF_REGISTER_POLICY));
  if ((eflags & REG_NOTBOL) != 0) copy.pattern_flags |= PF_NOT_AT_LINE_START;
  if ((eflags & REG_NOTEOL) != 0) copy.pattern_flags |= PF_NOT_AT_LINE_END;
  copy.pattern_flags |= static_cast<std::uint8_t>(REGISTERS_FIXED << PF_REGISTER_POLICY_SHIFT);

  MatchWorkspace* ws = search_workspace();
  MatchRegisters registers{0, nullptr, nullptr};
  if (positions) {
    if (!workspace_reserve_registers(ws, nmatch)) return REG_ESPACE;
    registers = MatchRegisters{nmatch, ws->register_starts, ws->register_ends};
  }
  MatchRegisters* wanted = positions ? &registers : nullptr;
  const SearchPlan* plan = nullptr;
  std::ptrdiff_t result = MATCH_NO_MEMORY;
  // The search's own structures (the plan's graph, the matcher's memo) come from `new`: memory
  // they cannot get is REG_ESPACE, never an exception out of regexec.
  try {
#ifdef VARN_TEST_HOOKS
    if (!regex_plain_search)
#endif
      plan = search_plan_for(*preg);
    result = plan != nullptr ? search_planned(*plan, copy, text, len, start, wanted, ws)
                             : search_pattern(copy, text, len, start, len, wanted, ws);
  } catch (const std::bad_alloc&) {
    result = MATCH_NO_MEMORY;
  }
  // Tested before the sign check, which would report any negative result as REG_NOMATCH and hide
  // the lack of memory.
  if (result == MATCH_NO_MEMORY) return REG_ESPACE;
  if (result < 0) return REG_NOMATCH;
  if (positions) {
    // All nmatch slots are copied without a look at re_nsub, so slots past the pattern's last
    // group take whatever the search stored there. On every earlier return pmatch is left as it
    // was.
    for (std::size_t i = 0; i < nmatch; ++i) {
      pmatch[i].rm_so = registers.starts[i];
      pmatch[i].rm_eo = registers.ends[i];
    }
  }
  return REG_SUCCESS;
}

}  // namespace

int regcomp(PatternBuffer* preg, const char* pattern, int cflags) {
  SyntaxBits syntax = (cflags & REG_EXTENDED) != 0 ? SYNTAX_EXTENDED : SYNTAX_BASIC;
  // Old contents are overwritten, not freed, so preg may be uninitialised, but one that holds a
  // compiled pattern has to go through regfree first.
  preg->program = nullptr;
  preg->program_capacity = 0;
  preg->program_length = 0;
  preg->first_byte_map = nullptr;
  preg->case_fold_table = nullptr;
  preg->re_nsub = 0;
  preg->pattern_flags = 0;
  if ((cflags & REG_ICASE) != 0) {
    auto* table = fault_due(FAULT_REGEX_COMPILE)
                      ? nullptr
                      : static_cast<unsigned char*>(std::malloc(FOLD_TABLE_SIZE));
    if (table == nullptr) return REG_ESPACE;
    for (unsigned i = 0; i < FOLD_TABLE_SIZE; ++i) {
      // 'A' (65) becomes 65 - 65 + 97 = 97, while '[' (91) and bytes from 128 up map to
      // themselves, whatever the locale.
      table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i - 'A' + 'a' : i);
    }
    preg->case_fold_table = table;
  }
  if ((cflags & REG_NEWLINE) != 0) {
    syntax = (syntax & ~SYN_DOT_NEWLINE) | SYN_NOT_LIST_NEWLINE;
    preg->pattern_flags |= PF_NEWLINE_IS_LINE_EDGE;
  }
  if ((cflags & REG_NOSUB) != 0) preg->pattern_flags |= PF_NO_POSITIONS;
  // The fold table and the flags must be in preg by now, as the compiler learns of them only
  // through this buffer. After an error this function leaves the table in preg for regfree to
  // release.
  const int code = compile_pattern(reinterpret_cast<const unsigned char*>(pattern),
                                   std::strlen(pattern), syntax, preg);
  // An unmatched closing parenthesis has a code of its own, 16, which callers of regcomp see as
  // REG_EPAREN, 8.
  return code == REG_ECLOSEPAREN ? REG_EPAREN : code;
}

int regexec(const PatternBuffer* preg, const char* string, std::size_t nmatch, regmatch_t* pmatch,
            int eflags) {
  return search_text(preg, reinterpret_cast<const unsigned char*>(string), std::strlen(string), 0,
                     nmatch, pmatch, eflags);
}

int regexec_at(const PatternBuffer* preg, const char* text, std::size_t len, std::size_t start,
               std::size_t nmatch, regmatch_t* pmatch, int eflags) {
  // A start equal to len goes through, so an empty match at the very end of the text can still be
  // looked for.
  if (start > len) return REG_NOMATCH;
  return search_text(preg, reinterpret_cast<const unsigned char*>(text), len, start, nmatch, pmatch,
                     eflags);
}

std::size_t regerror(int errcode, const PatternBuffer* /*preg*/, char* errbuf,
                     std::size_t errbuf_size) {
  const char* text = regex_error_text(errcode);
  if (text == nullptr) fatal_error(FK_BAD_REGEX_CODE, decimal_text(errcode).text);
  const std::size_t size = std::strlen(text) + 1;
  if (errbuf_size != 0) {
    // "No match" has size 9 with its terminator. An errbuf_size of 5 copies 4 bytes, "No m", and
    // adds the NUL; the return value is still 9, which tells the caller how much room the full
    // text needs.
    const std::size_t copied = size > errbuf_size ? errbuf_size - 1 : size - 1;
    std::memcpy(errbuf, text, copied);
    errbuf[copied] = '\0';
  }
  return size;
}

void regfree(PatternBuffer* preg) {
  std::free(preg->program);
  preg->program = nullptr;
  preg->program_capacity = 0;
  preg->program_length = 0;
  std::free(preg->first_byte_map);
  preg->first_byte_map = nullptr;
  // The flag goes together with the map, so it never vouches for a freed one.
  preg->pattern_flags = static_cast<std::uint8_t>(preg->pattern_flags & ~PF_FIRST_BYTE_MAP_VALID);
  std::free(preg->case_fold_table);
  preg->case_fold_table = nullptr;
}

}  // namespace varn
