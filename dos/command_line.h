// Rebuilding the argument vector: the program path rules, splitting a command line into words with
// the DOS quoting rules, "@file" response files and wildcard expansion of unquoted patterns.
// Tests: tests/dos/command_line_test.cpp.
#pragma once

namespace varn {

struct DosContext;

// Splits `text` into words: blanks (space, tab, line feed, carriage return) separate words outside
// quotes; an apostrophe or a double quote opens a quote that only the same character closes
// (neither is kept); a backslash before either quote keeps that quote character; a double-byte
// character of the system code page is kept as it is. A word beginning with '@' that names a file
// that opens is replaced by the words of that file (read the same way, nested files included; at
// most 1000 response files for one command line, after which an "@" word stays as it is);
// a word with an unquoted '*', '?', '[' or '{' is replaced by expand_pattern's names. Stores the
// count and a new vector of owned texts ended by a null entry.
void split_command_line(DosContext& ctx, const char* text, int* count, char*** vector);

// Replaces `*count` and `*vector` by the rebuilt argument vector. The argument vector a POSIX
// system delivers is already split and expanded by the shell, so only two rules apply: element 0
// goes through the program-path rules (program_path_from), and an element beginning with '@' whose
// rest names a readable file is replaced by that file's words as split_command_line reads them.
// Every other element is kept as delivered. On Windows the vector is ignored: the program's full
// path (through program_path_from) is the first word, and the raw command tail is split as
// split_command_line splits a text. With OPT_CMDLINE_VAR set, CMDLINE present and NOCMDLINE
// absent, the value of CMDLINE is split as the whole command line instead.
void build_arguments(DosContext& ctx, int* count, char*** vector);

// The program path after the path rules of the option word: ASCII capitals to small letters
// (OPT_LOWER_PROGRAM), backslashes to '/' (OPT_SLASH_PROGRAM), the extension cut
// (OPT_STRIP_EXTENSION: at the last '.' after the last separator, unless it is the first or the
// final character). Double-byte characters are copied unchanged. A new owned text.
char* program_path_from(DosContext& ctx, const char* path);

}  // namespace varn
