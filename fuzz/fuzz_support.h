// What every fuzz target shares: ending one input's run without ending the fuzzer, a scratch
// working directory, guarded file opens and the per-input clean-up. Implemented in
// fuzz/fuzz_support.cpp; exercised by every target of fuzz/.
#pragma once

#include <cstddef>
#include <cstdio>

namespace varn_fuzz {

// Thrown by the termination hook in place of the process exit: the run of this input is over.
struct RunEnded {
  int status;
};

// Installs the hook that turns end_run (and so fatal_error and the script errors) into a thrown
// RunEnded. Each target catches it around the code it drives.
void install_abandon_hook();

// Creates a fresh directory under $TMPDIR (or /tmp), makes it the working directory and writes
// the fixture files the scripts and command lines may name: "r1" and "r2" (small texts), "resp",
// "resp2" and "loop" (response files, nested two deep; a file that names itself is left
// out, since it nests until the descriptors run out, see docs/RELIABILITY.md), "Sub/File.TXT",
// "Sub/b.c" and an empty directory "dir". Ends the process when the directory cannot be made.
void enter_scratch_directory();

// Removes every entry of the scratch directory that is not a fixture (the files the scripts of the
// last input created with w). Called after each input so the directory stays small.
void remove_created_files();

// Between begin_input and end_input, opens made by the program go through a guard: a name that
// holds '/' or '\' or begins with '.' is refused for writing (EACCES), so a random script can only
// create files in the scratch directory; every stream the program opens is remembered.
// end_input closes the streams that the abandoned run left open.
void begin_input();
void end_input();

// Lets the guard pass the fuzzer's own files: the artifact prefix and exact artifact path given
// on the command line (crash reports are written while an input runs). Call it from
// LLVMFuzzerInitialize with its arguments, before enter_scratch_directory.
void allow_fuzzer_outputs(int argc, char** argv);

// Writes `len` bytes to the file `name` in the scratch directory (outside the guard).
void write_scratch_file(const char* name, const unsigned char* data, std::size_t len);

// Reports a broken invariant found by a target and ends the process (the fuzzer records the
// input as a crash).
[[noreturn]] void invariant_failed(const char* what, const char* detail);

}  // namespace varn_fuzz
