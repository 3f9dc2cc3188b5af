// Test helpers for the pattern compiler: compile a pattern under a syntax, a character set and
// the REG_ICASE / REG_NEWLINE adjustments regcomp makes, and keep the program bytes.
// Used by tests/regex/compile_*.cpp and program_*.cpp.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "charset/ctype.h"
#include "common/ctype_guard.h"
#include "regex/pattern_compiler.h"
#include "regex/program_dump.h"
#include "regex/regex_types.h"

namespace varn_compile_test {

// A program written out by hand: each value is one byte (0..255).
inline std::string program_bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// The flags of a compile case: the character set and regcomp's folding and newline rules.
struct CompileMode {
  varn::CtypeKind ctype = varn::ASCII;
  bool icase = false;
  bool newline = false;
};

struct Compiled {
  int code;
  std::string program;  // the program bytes (empty after a failure)
  std::size_t re_nsub;
  varn::SyntaxBits syntax_bits;
};

using varn_test::CtypeGuard;

// Compiles `pattern` as regcomp would hand it over: the fold table of REG_ICASE ('A'-'Z' to
// lower case, every other byte itself) and, under REG_NEWLINE, SYN_DOT_NEWLINE removed and
// SYN_NOT_LIST_NEWLINE added.
inline Compiled compile_for_test(std::string_view pattern, varn::SyntaxBits syntax,
                                 CompileMode mode = {}) {
  CtypeGuard guard(mode.ctype);
  unsigned char fold[256];
  for (unsigned i = 0; i < 256; ++i) {
    fold[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i - 'A' + 'a' : i);
  }
  if (mode.newline) syntax = (syntax & ~varn::SYN_DOT_NEWLINE) | varn::SYN_NOT_LIST_NEWLINE;
  varn::PatternBuffer buf{};
  buf.case_fold_table = mode.icase ? fold : nullptr;
  const int code = varn::compile_pattern(reinterpret_cast<const unsigned char*>(pattern.data()),
                                         pattern.size(), syntax, &buf);
  Compiled out{code, "", buf.re_nsub, buf.syntax_bits};
  if (code == varn::REG_SUCCESS) {
    out.program.assign(reinterpret_cast<const char*>(buf.program), buf.program_length);
  }
  std::free(buf.program);
  return out;
}

inline std::string dump_of(const std::string& program) {
  return varn::dump_program(reinterpret_cast<const unsigned char*>(program.data()), program.size());
}

}  // namespace varn_compile_test
