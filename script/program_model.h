// The records of a compiled script: a tree of command blocks whose commands carry resolved
// addresses, texts, files, labels and compiled regular expressions. Filled by the script compiler
// (script/*.cpp), walked by the executor (exec/). Tests: tests/script/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "charset/ctype.h"

namespace varn {

struct PatternBuffer;  // a compiled regular expression, regex/regex_types.h
struct CommandBlock;
struct LabelRef;
struct ScriptFile;
struct SubstArgs;
struct TransTable;

// Where the script reader stands: a script file and its line, or a text chunk (an -e expression or
// the first operand) and its number. Copied whole into CommandBlock::opened_at.
struct ScriptPosition {
  const char* file_name;   // the -f name exactly as written; null while a text chunk is read
  std::size_t line;        // file: 1 at its start, +1 per newline read; text chunk: 0 at its start
  std::size_t expression;  // number of the text chunk, counting from 1 over the run; 0 for a file
};

// The kinds of address. The values are fixed.
enum AddressKind : std::uint16_t {
  AK_NONE = 0,   // no address
  AK_LINE = 1,   // the input line `value`
  AK_STEP = 2,   // first~step: line `start`, then every `value`-th line (value is never 0)
  AK_LAST = 3,   // `$`, the last line of the last input
  AK_REGEX = 4,  // lines that `regex` matches; compiled with REG_NOSUB
  // Second addresses only (extensions, off under posix_mode):
  AK_PLUS = 5,      // addr,+N: the line that opened the range and the `value` lines after it
  AK_MULTIPLE = 6,  // addr,~N: up to the next line whose number is a multiple of `value`
};

// Flags of an address or s regular expression, kept so that --debug can show the program.
constexpr std::uint8_t RF_ICASE = 0x1;      // I
constexpr std::uint8_t RF_MULTILINE = 0x2;  // M: ^ and $ also at newlines (REG_NEWLINE)

// One address of a command. Line numbers are 64-bit because they count input lines; the script
// itself writes them as unsigned 32-bit numbers (a longer number wraps as it is read).
struct AddressSpec {
  AddressKind kind;
  std::uint64_t value;       // AK_LINE: the line number (0 is accepted); AK_STEP: the step, never 0
  PatternBuffer* regex;      // AK_REGEX: owned, lives to the end of the run; null otherwise
  std::uint64_t start;       // AK_STEP: the first line. The executor keeps its own copy, which it
                             // reduces modulo the step once that line has been reached, and for
                             // AK_PLUS the last line of the open range (exec/editor.h).
  std::uint64_t first;       // AK_STEP: the first line as written, for --debug (`start` changes)
  char* source;              // AK_REGEX: the text as written (empty: the previous one), terminated,
                             // owned; shown by --debug
  std::int32_t delimiter;    // AK_REGEX: the delimiter it was written with
  std::uint8_t regex_flags;  // AK_REGEX: RF_ bits
};

// The text of a, i or c: always ends with a newline, or is empty (length 0, text null) when the
// script never gave it; then the command writes nothing.
struct TextArg {
  unsigned char* text;  // owned; not terminated
  std::size_t length;
};

// The argument of a command. Which member is meaningful depends on the letter; the others are
// zero. Nothing here is released before the process ends.
struct CommandArg {
  TextArg text;           // a, i, c
  const char* file_name;  // r, R, w, W: terminated name, owned by its ScriptFile entry (shared)
  std::FILE* stream;      // w, W: the output stream, owned by its ScriptFile entry (shared)
  ScriptFile* file;       // R: the entry whose reader gives one line per run
  char* command;          // e: the command line, terminated, owned; null: run the pattern space
  int exit_status;        // q, Q: the exit status given, or -1 when none was
  long long line_length;  // l: the wrap width given after the letter (0: none), or -1 when none
                          // was, so -l decides
  LabelRef* target;       // b, t, T: the `:` command to go to, or null for the end of the
                          // script; set by finish_program
  char* label;            // :, b, t, T: the label as written (possibly empty), owned; kept for
                          // --debug, since the label records lose their names
  CommandBlock* block;    // {: the block of commands up to and including the matching }
  SubstArgs* subst;       // s: owned
  TransTable* trans;      // y: owned
};

// One compiled command. A new slot has both kinds AK_NONE, both flags false and a zero argument.
struct ScriptCommand {
  AddressSpec from_addr;     // AK_NONE when the command has no address
  AddressSpec to_addr;       // AK_NONE when the command has at most one
  bool in_range;             // the range is open before the first line (0,/re/); the executor keeps
                             // whether it is open in its own range state (exec/editor.h)
  std::uint32_t state_slot;  // 1 + the index of the command's range state in the editor, or 0
                             // for a command without one; set when a run starts
  bool negated;              // a '!' followed the addresses
  char letter;               // one of { } : = a b c D d G g H h i l N n P p q r s t w x y, and the
                             // extensions e F Q R T v W z
  CommandArg arg;
};

// A block of commands: the whole script (the top block) or the commands of one `{`, ending with
// its `}` (running the `}` returns to the parent). Walk it by index from 0 to count - 1.
struct CommandBlock {
  ScriptCommand* commands;    // owned; `allocated` slots, the first `count` are commands
  std::size_t allocated;      // 2 at first, doubled when full
  std::size_t count;          // complete commands stored
  ScriptPosition* opened_at;  // owned copy of the position of the `{` (or of the first chunk's
                              // start for the top block); released when the block is closed
  CommandBlock* parent;       // enclosing block; null for the top block
  std::size_t resume_index;   // index in `parent` of the command after this block's `{`; 0 at top
};

// The arguments of `s`.
struct SubstArgs {
  PatternBuffer* regex;        // owned; compiled without REG_NOSUB
  unsigned char* replacement;  // owned; the text as written, escapes still in it
  std::size_t replacement_length;
  std::size_t occurrence;    // the number flag: replace the n-th match; 0 when not given
  std::FILE* write_stream;   // the w flag's stream (shared via ScriptFile), or null
  const char* write_name;    // the w flag's file name (shared via ScriptFile), or null
  char* pattern_source;      // the pattern as written (empty: the previous one), owned; --debug
  std::int32_t delimiter;    // the delimiter it was written with
  std::uint8_t regex_flags;  // RF_ bits
  bool global;               // g
  bool print;                // p
  bool case_conversion;      // the replacement holds \U \L \u \l or \E, read as case changes
  bool evaluate;             // e: run the new pattern space as a command, take its output instead
};

// Whether an `s` reaches nothing beyond its pattern space and the output: no w file, and no e flag
// (which runs a command).
inline bool subst_stays_in_line(const SubstArgs& args) {
  return args.write_stream == nullptr && !args.evaluate;
}

// The table of `y`. codes[0..255] map each single-byte character (identity unless mapped); after
// them come `pair_count` pairs (source, target) for sources of 256 and above, sorted by source
// ascending; equal sources keep script order, and the last of equal pairs is the one that holds.
struct TransTable {
  CharCode* codes;  // owned; 256 + 2 * pair_count entries
  std::size_t pair_count;
  // The executor's byte map of this table (exec/transliterate.cpp), made at the table's first use
  // under a multi-byte set and kept with it: what each byte that is a character by itself becomes
  // when that is one byte, else 256. The compiler clears map_ready; map_ctype is the set it was
  // made under.
  bool map_ready;
  CtypeKind map_ctype;
  std::uint16_t byte_map[256];
  // The bytes below 0x80 that the map changes, with their targets (in_place_count of them, at most
  // 16; more leave in_place_count at 17 and the runs are mapped byte by byte).
  std::uint8_t in_place_count;
  unsigned char in_place_from[16];
  unsigned char in_place_to[16];
};

// A `:` label (in the label list) or a pending branch (in the jump list): the command at `index`
// of `block`. Label records live to the end of the run because b and t point at them.
struct LabelRef {
  CommandBlock* block;
  std::size_t index;
  char* name;  // owned, terminated, may be empty; null after finish_program
  LabelRef* next;
};

// One entry per distinct pair of name and use. Every w command and w flag naming the same file
// shares `stream`, opened (and emptied) once when the script is compiled. An r name and an equal
// w name are two entries.
struct ScriptFile {
  char* name;         // owned, terminated, exactly as written
  std::FILE* stream;  // w: opened with "w" when the entry was made (standard output or error
                      // itself for /dev/stdout and /dev/stderr, never closed). r: null, except
                      // that the first R of the name opens it at run time to read one line per R
  bool reader_done;   // R: the file could not be opened or is exhausted
  bool for_reading;   // true for an r name
  ScriptFile* next;
};

}  // namespace varn
