// Helpers for the script compiler tests: compiling a list of chunks (texts and files) from a clean
// compiler, and a text dump of the compiled program whose format the tables spell out by hand. The
// tests work in a scratch directory entered for them (tests/common/scratch_dir.h).
#pragma once

#include <string>
#include <vector>

#include "charset/ctype.h"
#include "common/scratch_dir.h"
#include "script/program_model.h"
#include "script/script_compiler.h"

namespace varn_test {

// One chunk of a run: "e:<text>" is an -e text, "f:<bytes>" a script file (written as f1, f2, ...
// in the working directory, by its position among the file chunks), "n:<name>" the script file
// <name> as it is (not written), "f-" standard input.
using Chunks = std::vector<std::string>;

// Run settings of one test case.
struct Settings {
  varn::CtypeKind ctype = varn::SJIS;
  bool extended = false;    // extended_regex
  bool check_mode = false;  // regex_check_mode
  bool posix = false;       // posix_mode: the extensions of the script language off
};

// A compiler for one test case: when it goes, its w files and the script file it was reading are
// closed and its scratch is freed (the compiled records are left, as in a run).
struct TestCompiler : varn::ScriptCompiler {
  TestCompiler() = default;
  TestCompiler(const TestCompiler&) = delete;
  TestCompiler& operator=(const TestCompiler&) = delete;
  ~TestCompiler() { varn::discard_compiler_scratch(*this); }
};

// Resets the run settings, applies `settings`, compiles every chunk in order with `compiler` (a
// new one) and calls finish_program. Returns the top block. Errors end the process (use a child).
varn::CommandBlock* compile_chunks(varn::ScriptCompiler& compiler, const Chunks& chunks,
                                   const Settings& settings = {});

// The program as text, one line per command, nested blocks indented by two spaces:
//   <index>: [<addr>[,<addr>]][!]<letter>[<argument>]
// Addresses: a number, <first>~<step>, $, or re<tags>. Regular-expression tags: I (ignores case),
// N (no sub-matches), E (extended syntax). Arguments: a/i/c ' '<text quoted>'; r ' '<name>;
// w ' >'<name>; b/t ' ->end' or ' -><block>:<index>'; { ' <block>' with its commands below it;
// s ' re<tags> '<replacement>'' then ' n=<occurrence>', ' g', ' p', ' ><name>' as present;
// y ' ' and the changed single-byte entries <from>><to>, then the pairs <from>><to>, separated
// by spaces. Blocks are named top, then <parent>.<index of its {>. Quoted text shows a newline
// as \n, a backslash as \\ and a byte outside 0x20-0x7e as \xHH; codes in y show a printable
// ASCII character as itself and any other as #<hex>. A `{` whose block disagrees with its place
// (parent, resume_index) is marked " BAD".
std::string dump_program(const varn::ScriptCompiler& compiler, const varn::CommandBlock* top);

// The file list of `compiler`, newest first: "r:<name>" or "w:<name>" separated by spaces.
std::string dump_file_list(const varn::ScriptCompiler& compiler);

}  // namespace varn_test
