// What every fuzz target shares: ending one input's run without ending the fuzzer, a scratch
// working directory, guarded file opens and the per-input clean-up. Implemented in
// fuzz/fuzz_support.cpp; exercised by every target of fuzz/.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace varn_fuzz {

// Thrown by the termination hook in place of the process exit: the run of this input is over.
struct RunEnded {
  int status;
};

// Installs the hook that turns end_run (and so fatal_error and the script errors) into a thrown
// RunEnded. Each target catches it around the code it drives.
void install_abandon_hook();

// Creates a fresh directory under $TMPDIR (or /dev/shm, else /tmp), makes it the working directory
// and writes the fixture files the scripts and command lines may name: "r1" and "r2" (small texts),
// "resp", "resp2" and "loop" (response files, nested two deep), "Sub/File.TXT", "Sub/b.c" and an
// empty directory "dir". The shell of the e command is replaced by the fixture r1 (its output), so
// no input runs a command. The tree is removed when the process exits. Ends the process when the
// directory cannot be made.
void enter_scratch_directory();

// Removes every entry of the scratch directory that is not a fixture (the files the scripts of the
// last input created with w). Called after each input so the directory stays small.
void remove_created_files();

// The files remove_created_files would remove, each as its name, a NUL, its bytes and a NUL, in
// name order (an entry that cannot be read as a file has its name only), so that two runs can be
// compared by what they wrote.
std::string created_files();

// begin_input first writes again any fixture an earlier input changed or removed. Between
// begin_input and end_input, opens made by the program go through a guard: an absolute
// name or one holding ".." is refused (EACCES), and a name below the top of the scratch directory
// or beginning with '.' is refused for writing, so a random run can only touch the scratch tree;
// renames, removals and new temporary files are held to the tree the same way. Every stream the
// program opens (fopen, fdopen) is remembered. end_input closes the streams that the abandoned run
// left open (through the program's close_checked, so their names are forgotten too) and releases
// what the compile phase left behind (see track_compile_allocations).
void begin_input();
void end_input();

// Whether a file that mkstemp made during the current input (an in-place edit's new copy) still
// exists. The names are those the guard let through since begin_input.
bool temporary_left();

// Lets the guard pass the fuzzer's own files: the crash, leak and timeout reports that libFuzzer
// writes with mode "wb" into the directory of the artifact prefix, or to the exact artifact path,
// given on the command line (a report is written while an input runs). The directory is compared
// whole, and the program never opens with "wb", so a script cannot write there however it learns
// the name. Call it from LLVMFuzzerInitialize with its arguments, before enter_scratch_directory.
void allow_fuzzer_outputs(int argc, char** argv);

// While on, every block the program allocates (malloc, calloc, realloc of nothing) is recorded;
// a recorded block stays recorded through realloc until it is freed. end_input frees every
// recorded block still live and turns recording off. Turn it on around the script compilation
// only: a run abandoned by a script error leaves half-built records in the compiler's locals that
// nothing points to, while the executor's buffers outlive an input (they are reused by the next
// run) and must not be recorded.
void track_compile_allocations(bool on);

// The set-up of a target that runs the program on files: install_abandon_hook,
// allow_fuzzer_outputs with the fuzzer's arguments, then enter_scratch_directory. Call it first
// from LLVMFuzzerInitialize.
void start_file_target(int argc, char** argv);

// Writes `len` bytes to the file `name` in the scratch directory (outside the guard). A fixture
// written so (a target's input file) is kept as it is by the next begin_input.
void write_scratch_file(const char* name, const unsigned char* data, std::size_t len);

// Reports a broken invariant found by a target and ends the process (the fuzzer records the
// input as a crash).
[[noreturn]] void invariant_failed(const char* what, const char* detail);

}  // namespace varn_fuzz
