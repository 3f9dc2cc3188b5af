// Checked stream operations over the standard library's streams, the registry of streams opened by
// name (so messages can name them) and the long-name aware open. Every failure ends the run through
// fatal_error; only open_unchecked reports failure to its caller. Tests: tests/support/.
#pragma once

#include <cstddef>
#include <cstdio>

namespace varn {

// Who owns the state here. Two records live for the process rather than in a record of the run:
// - The stream names, keyed by the C library's FILE handle. A handle is a process-wide object:
//   stdout and stderr are shared by everything, a w file opened while the script is compiled is
//   written by the executor, and a failed write on any stream is reported from deep inside a
//   checked operation that has no run at hand. Each record follows its handle's own life (made
//   at open, dropped at close_checked), so the registry holds nothing a run must reset.
// - The long-name switch and the per-drive answers. They are facts about the process's
//   environment and the machine's volumes, decided once and shared by every opener (the script
//   compiler, the executor, the wildcard expansion); a process makes one run.
// Tests that need the switch decided again use reset_long_names_for_test.

// The name a message uses for `stream`: the registered file name, "{standard input}",
// "{standard output}", "{standard error}" or "{Unknown file pointer}". Never null.
const char* stream_name(std::FILE* stream);

// Opens `name` with `mode` and registers the name; "Couldn't open file %s" on failure.
std::FILE* open_checked(const char* name, const char* mode);
// Registers `name` (copied) for `stream`, which was opened by other means, so that messages about
// it name it; close_checked forgets it.
void name_stream(std::FILE* stream, const char* name);
// Opens `name` (long-name aware) without registering it; null on failure.
std::FILE* open_unchecked(const char* name, const char* mode);

// Writes `count` items of `size` bytes; "couldn't write %d item%s to %s: %s" on a short write.
void write_checked(const void* data, std::size_t size, std::size_t count, std::FILE* stream);
// Reads up to `count` items; "read error on %s: %s" when nothing was read and the stream failed.
std::size_t read_checked(void* data, std::size_t size, std::size_t count, std::FILE* stream);
// "Couldn't flush %s" on failure.
void flush_checked(std::FILE* stream);
// Closes `stream` (may be null) and forgets its name; "Couldn't close %s" on failure.
void close_checked(std::FILE* stream);

// Whether the drive of `path` offers long file names (the XARGS/LFN switch, then the drive cache).
bool drive_has_long_names(const char* path);

// The rule of the long-name switch, read from the environment at every call: on when XARGS
// contains "LFN" (case-sensitive), else when LFN is set and its value does not begin with 'n' or
// 'N'. drive_has_long_names decides it once per run; the wildcard expansion asks it each time.
bool long_names_requested();

#ifdef VARN_TEST_HOOKS
// Test-only: forget the long-name decision and the drive cache so the next call decides again.
void reset_long_names_for_test();
#endif

}  // namespace varn
