// Chunk compilation and the program dump of tests/script/script_test_support.h.
#include "script_test_support.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string_view>

#include "regex/regex_types.h"
#include "script/block_walk.h"
#include "script/script_compiler.h"
#include "support/run_settings.h"

namespace varn_test {

namespace {

// Joins texts by appending (GCC 12 warns falsely about "literal" + std::string at -O3).
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

// Lower-case digits without a prefix; 20 bytes hold the 16 digits of a 64-bit value and the
// closing NUL.
std::string hex(unsigned long value) {
  char text[20];
  std::snprintf(text, sizeof text, "%lx", value);
  return text;
}

// The length is explicit, so a NUL byte inside a text shows as \x00 instead of ending it.
// Backslashes are doubled to keep a real one apart from an escape: the bytes a, newline, 0x82 give
// 'a\n\x82'.
std::string quote(const unsigned char* text, std::size_t length) {
  std::string out = "'";
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char b = text[i];
    if (b == '\n') {
      out += "\\n";
    } else if (b == '\\') {
      out += "\\\\";
    } else if (b < 0x20 || b > 0x7e) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", b);
      out += code;
    } else {
      out += static_cast<char>(b);
    }
  }
  return out + "'";
}

// A space also goes to hex, because blanks separate the pairs in a y dump: 0x20 gives #20, 0x82A0
// gives #82a0.
std::string code_text(varn::CharCode code) {
  if (code > 0x20 && code < 0x7f) return std::string(1, static_cast<char>(code));
  return cat({"#", hex(code)});
}

// The tags add up in a fixed order, so a case-folding extended expression gives reIE. A null
// pointer gives re? instead of being dereferenced.
std::string regex_tags(const varn::PatternBuffer* regex) {
  if (regex == nullptr) return "re?";
  std::string tags = "re";
  if (regex->case_fold_table != nullptr) tags += "I";
  if (regex->pattern_flags & varn::PF_NO_POSITIONS) tags += "N";
  if (regex->syntax_bits == varn::SYNTAX_EXTENDED) tags += "E";
  return tags;
}

std::string address_text(const varn::AddressSpec& address) {
  switch (address.kind) {
    case varn::AK_LINE:
      return std::to_string(address.value);
    case varn::AK_STEP:
      return std::to_string(address.start) + "~" + std::to_string(address.value);
    case varn::AK_LAST:
      return "$";
    case varn::AK_REGEX:
      return regex_tags(address.regex);
    default:
      return "?";
  }
}

// A command holds just the stream, so its name is found by comparing stream pointers with the
// compiler's file list. Entries for reading are skipped, and a stream that is not listed gives
// "?".
std::string write_name(const varn::ScriptCompiler& compiler, const std::FILE* stream) {
  for (const varn::ScriptFile* f = varn::script_file_list(compiler); f != nullptr; f = f->next) {
    if (!f->for_reading && f->stream == stream) return f->name;
  }
  return "?";
}

class Dumper {
 public:
  explicit Dumper(const varn::ScriptCompiler& compiler) : compiler_(compiler) {}

  std::string run(const varn::CommandBlock* top) {
    // Every block is named before the dump, since a branch may lead into a later one. A block is
    // named after the `{` that opens it: its parent's name and the brace's index.
    names_[top] = "top";
    varn::walk_commands(
        *top, [&](const varn::ScriptCommand& c, const varn::CommandBlock& block, std::size_t) {
          // The walk hands over a reference into the block's own command array, so the pointer
          // difference is the index.
          const std::size_t i = static_cast<std::size_t>(&c - block.commands);
          // A brace at index 2 of top names its block top.2, and one at index 0 inside that gives
          // top.2.0. The parent's name must already be in the map, so this relies on a brace being
          // visited before the commands it encloses.
          if (c.letter == '{') names_[c.arg.block] = names_[&block] + "." + std::to_string(i);
          return true;
        });
    varn::walk_commands(*top, [&](const varn::ScriptCommand& c, const varn::CommandBlock& block,
                                  std::size_t depth) {
      dump(block, static_cast<std::size_t>(&c - block.commands), depth);
      return true;
    });
    return out_;
  }

 private:
  // Writes one line per command, indented two blanks per level: 1,$!p at index 0 and depth 1
  // becomes "  0: 1,$!p".
  void dump(const varn::CommandBlock& block, std::size_t i, std::size_t depth) {
    const varn::ScriptCommand& c = block.commands[i];
    std::string line(depth * 2, ' ');
    line += std::to_string(i) + ": ";
    if (c.from_addr.kind != varn::AK_NONE) line += address_text(c.from_addr);
    if (c.to_addr.kind != varn::AK_NONE) line += cat({",", address_text(c.to_addr)});
    if (c.negated) line += "!";
    line += c.letter;
    line += argument(&block, i);
    out_ += line + "\n";
  }

  // Takes the block and index rather than the command alone, because the `{` case checks the inner
  // block's links against both.
  std::string argument(const varn::CommandBlock* block, std::size_t i) {
    const varn::ScriptCommand& c = block->commands[i];
    switch (c.letter) {
      case 'a':
      case 'i':
      case 'c':
        return cat({" ", quote(c.arg.text.text, c.arg.text.length)});
      case 'r':
        return std::string(" ") + c.arg.file_name;
      case 'w':
        return cat({" >", write_name(compiler_, c.arg.stream)});
      case 'b':
      case 't':
        // A null target is a jump to the end of the script, so there is no block or index to
        // print.
        if (c.arg.target == nullptr) return " ->end";
        return cat({" ->", names_[c.arg.target->block], ":", std::to_string(c.arg.target->index)});
      case '{': {
        const varn::CommandBlock* inner = c.arg.block;
        std::string text = cat({" ", names_[inner]});
        // The inner block must point back to the block holding its brace and resume just after it:
        // a brace at index 2 needs resume_index 3. A broken link shows up in the dump as BAD.
        if (inner->parent != block || inner->resume_index != i + 1) text += " BAD";
        return text;
      }
      case 's': {
        const varn::SubstArgs& s = *c.arg.subst;
        std::string text =
            cat({" ", regex_tags(s.regex), " ", quote(s.replacement, s.replacement_length)});
        // Zero can stand for "no number given", since the compiler rejects 0 as a flag of s.
        if (s.occurrence != 0) text += cat({" n=", std::to_string(s.occurrence)});
        if (s.global) text += " g";
        if (s.print) text += " p";
        if (s.write_stream != nullptr) text += cat({" >", write_name(compiler_, s.write_stream)});
        return text;
      }
      case 'y': {
        const varn::TransTable& t = *c.arg.trans;
        std::string text;
        // The first 256 entries are indexed directly by code. Those that map to themselves are
        // left out, so y/ab/xb/ dumps just a>x.
        for (varn::CharCode from = 0; from < 256; ++from) {
          if (t.codes[from] != from)
            text += cat({" ", code_text(from), ">", code_text(t.codes[from])});
        }
        // Further pairs follow the direct entries as source and target side by side: pair 0 is at
        // 256 and 257, pair 1 at 258 and 259.
        for (std::size_t k = 0; k < t.pair_count; ++k) {
          text += cat({" ", code_text(t.codes[256 + 2 * k]), ">", code_text(t.codes[257 + 2 * k])});
        }
        return text;
      }
      default:
        return "";
    }
  }

  const varn::ScriptCompiler& compiler_;
  std::map<const varn::CommandBlock*, std::string> names_;
  std::string out_;
};

}  // namespace

varn::CommandBlock* compile_chunks(varn::ScriptCompiler& compiler, const Chunks& chunks,
                                   const Settings& settings) {
  // These settings are globals, so all are assigned before the first chunk is compiled; otherwise
  // values from an earlier call in the same process would carry over.
  varn::autoprint_off = false;
  varn::extended_regex = settings.extended;
  varn::regex_check_mode = settings.check_mode;
  varn::posix_mode = settings.posix;
  varn::ctype_select(settings.ctype);
  varn::CommandBlock* program = nullptr;
  int files = 0;
  for (const std::string& chunk : chunks) {
    if (chunk.rfind("e:", 0) == 0) {
      // The program returned for one chunk is passed to the next, which lets a block opened in one
      // chunk be closed in a later one.
      program = varn::compile_script_text(compiler, program, chunk.c_str() + 2);
    } else if (chunk.rfind("n:", 0) == 0) {
      program = varn::compile_script_file(compiler, program, chunk.c_str() + 2);
    } else if (chunk == "f-") {
      program = varn::compile_script_file(compiler, program, "-");
    } else {
      // The counter advances just for files written here, so the first is f1 even after e: or n:
      // chunks, and expected messages can name it. The name is relative, so the file lands in the
      // current directory.
      std::string name = cat({"f", std::to_string(++files)});
      write_file(name, chunk.substr(2));
      program = varn::compile_script_file(compiler, program, name.c_str());
    }
  }
  // Runs once after the last chunk, since open blocks and missing labels can be judged only when
  // the whole script is known.
  return varn::finish_program(compiler, program);
}

std::string dump_program(const varn::ScriptCompiler& compiler, const varn::CommandBlock* top) {
  return Dumper(compiler).run(top);
}

std::string dump_file_list(const varn::ScriptCompiler& compiler) {
  std::string text;
  for (const varn::ScriptFile* f = varn::script_file_list(compiler); f != nullptr; f = f->next) {
    if (!text.empty()) text += " ";
    text += (f->for_reading ? "r:" : "w:") + std::string(f->name);
  }
  return text;
}

}  // namespace varn_test
