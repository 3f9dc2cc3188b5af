// Splitting command lines into words, response files and the program path rules.
// Tests: tests/dos/command_line_test.cpp.
#include "dos/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/char_source.h"
#include "dos/cmdline_memory.h"
#include "dos/cmdline_options.h"
#include "dos/dos_context.h"
#include "dos/lead_bytes.h"
#include "dos/wildcard_expansion.h"
#include "dos/word_list.h"
#include "platform/raw_command_line.h"
#include "platform/stream_checks.h"

namespace varn {

namespace {

// The word buffer starts at 256 bytes and grows by 128, one byte always left for the terminator.
constexpr std::size_t WORD_START = 256;
constexpr std::size_t WORD_STEP = 128;

bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Opens a response file for reading; null when it does not open or is a directory (which DOS
// would refuse to open and which has no words to give).
std::FILE* open_response_file(const char* name) {
  std::FILE* stream = std::fopen(name, "r");
  if (stream == nullptr) return nullptr;
  if (stream_is_directory(stream)) {
    std::fclose(stream);
    return nullptr;
  }
  return stream;
}

// Response files read for one command line, and the most that are: far more than any real command
// line uses, and few enough that a response file naming itself is given up within milliseconds. A
// file that names itself at its end is finished (and closed) before it is opened again, so no
// descriptor limit stops it: it used to be read until memory ran out. The word that would open one
// more stays as it is.
constexpr std::size_t MAX_RESPONSE_FILES = 1000;

std::FILE* open_next_response_file(DosContext& ctx, const char* name) {
  if (ctx.response_files_read >= MAX_RESPONSE_FILES) return nullptr;
  std::FILE* stream = open_response_file(name);
  if (stream != nullptr) ++ctx.response_files_read;
  return stream;
}

struct WordBuffer {
  char* data;
  std::size_t len;
  std::size_t capacity;

  void store(int c) {
    if (len + 1 >= capacity) {
      capacity += WORD_STEP;
      data = static_cast<char*>(cmdline_realloc(data, capacity));
    }
    data[len++] = static_cast<char>(c);
  }
};

// Reads words from the source stack until every source is exhausted and appends them to `list`.
void collect_words(DosContext& ctx, WordList& list) {
  WordBuffer word{static_cast<char*>(cmdline_alloc(WORD_START)), 0, WORD_START};
  for (;;) {
    int c;
    do {
      c = next_source_char(ctx);
    } while (is_blank(c));
    if (c == -1) break;

    bool at_sign = c == '@';
    bool expand = false;
    int quote = 0;
    word.len = 0;
    for (;;) {
      bool reread = false;
      if (c == 0) {
        // A zero byte (only a response file can hold one) cannot live in a word: it is dropped.
      } else if (ctx.lead_bytes[c]) {
        word.store(c);
        int second = next_source_char(ctx);
        if (second == -1 || second == 0) {
          c = second;
          reread = true;
        } else {
          word.store(second);
        }
      } else if (quote == 0 && (c == '*' || c == '?' || c == '[' || c == '{')) {
        expand = true;
        word.store(c);
      } else if (quote != 0 && c == quote) {
        quote = 0;
      } else if (quote == 0 && (c == '\'' || c == '"')) {
        quote = c;
      } else if (c == '\\') {
        int after = next_source_char(ctx);
        if (after == '"' || after == '\'') {
          word.store(after);
        } else {
          word.store('\\');
          c = after;
          reread = true;
        }
      } else {
        word.store(c);
      }
      if (!reread) c = next_source_char(ctx);
      if (c == -1) break;
      if (quote == 0 && is_blank(c)) break;
    }
    word.data[word.len] = '\0';

    if ((ctx.options & OPT_RESPONSE_FILES) != 0 && at_sign) {
      if (std::FILE* stream = open_next_response_file(ctx, word.data + 1)) {
        push_source_stream(ctx, stream);
        continue;
      }
    }
    if (expand) {
      WordList names = expand_pattern(ctx, word.data);
      for (std::size_t i = 0; i < names.count; ++i) word_list_append(list, names.words[i]);
      cmdline_free(names.words);
    } else {
      word_list_append(list, cmdline_copy(word.data, word.len));
    }
  }
  cmdline_free(word.data);
}

// Hands the list over as a count and a vector shrunk to count + 1 entries.
void deliver(WordList& list, int* count, char*** vector) {
  *count = static_cast<int>(list.count);
  *vector = static_cast<char**>(cmdline_realloc(list.words, (list.count + 1) * sizeof(char*)));
}

}  // namespace

void split_command_line(DosContext& ctx, const char* text, int* count, char*** vector) {
  ensure_dos_lead_bytes(ctx);
  WordList list = word_list_new();
  ctx.response_files_read = 0;
  push_source_text(ctx, text);
  collect_words(ctx, list);
  deliver(list, count, vector);
}

char* program_path_from(DosContext& ctx, const char* path) {
  ensure_dos_lead_bytes(ctx);
  std::size_t len = std::strlen(path);
  char* text = cmdline_copy(path, len);
  std::ptrdiff_t last_dot = -1;
  for (std::size_t i = 0; i < len; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(text + i);
    if (starts_double_byte(ctx, p)) {
      ++i;
      continue;
    }
    char& c = text[i];
    if ((ctx.options & OPT_LOWER_PROGRAM) != 0 && c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c == '.') {
      last_dot = static_cast<std::ptrdiff_t>(i);
    } else if (c == '/' || c == '\\') {
      last_dot = -1;
      if ((ctx.options & OPT_SLASH_PROGRAM) != 0) c = '/';
    }
  }
  if ((ctx.options & OPT_STRIP_EXTENSION) != 0 && last_dot > 0 &&
      static_cast<std::size_t>(last_dot) != len - 1) {
    text[last_dot] = '\0';
  }
  return text;
}

void build_arguments(DosContext& ctx, int* count, char*** vector) {
  ensure_dos_lead_bytes(ctx);
  if ((ctx.options & OPT_CMDLINE_VAR) != 0 && std::getenv("CMDLINE") != nullptr &&
      std::getenv("NOCMDLINE") == nullptr) {
    split_command_line(ctx, std::getenv("CMDLINE"), count, vector);
    return;
  }
  WordList list = word_list_new();
  ctx.response_files_read = 0;
  if (const char* tail = raw_command_tail()) {
    // The system hands over the raw command line: the program path is one word (a Windows path
    // may hold blanks), and the tail is split, with response files and wildcards, as a DOS
    // command tail is. The path buffer grows until the whole path fits.
    std::size_t size = 260;
    char* path = static_cast<char*>(cmdline_alloc(size));
    std::size_t len;
    while ((len = program_module_path(path, size)) >= size) {
      size *= 2;
      path = static_cast<char*>(cmdline_realloc(path, size));
    }
    path[len] = '\0';
    word_list_append(list, program_path_from(ctx, len > 0 ? path : "varn"));
    cmdline_free(path);
    push_source_text(ctx, tail);
    collect_words(ctx, list);
    deliver(list, count, vector);
    return;
  }
  char** given = *vector;
  int given_count = *count;
  // A process may be started without even its own name; "varn" stands in for it then.
  word_list_append(
      list, program_path_from(ctx, given_count > 0 && given[0] != nullptr ? given[0] : "varn"));
  for (int i = 1; i < given_count; ++i) {
    const char* word = given[i];
    if ((ctx.options & OPT_RESPONSE_FILES) != 0 && word[0] == '@') {
      if (std::FILE* stream = open_next_response_file(ctx, word + 1)) {
        push_source_stream(ctx, stream);
        collect_words(ctx, list);
        continue;
      }
    }
    word_list_append(list, cmdline_copy(word, std::strlen(word)));
  }
  deliver(list, count, vector);
}

}  // namespace varn
