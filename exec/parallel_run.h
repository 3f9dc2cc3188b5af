// Running a line-local script on several threads: a reading thread cuts the input at line ends
// into blocks, worker threads edit the blocks into output buffers of their own, and the calling
// thread writes the outputs in input order, byte for byte what one thread writes. Tests:
// tests/e2e/cases_jobs.py and tests/e2e/jobs_differential.py.
#pragma once

#include <cstddef>

#include "exec/execution_cycle.h"

namespace varn {

struct CommandBlock;

// The number of threads a run of `program` uses when job_count asks for `wanted` (0: one per
// core): 1 unless the program is line-local (exec/line_local.h) and the run has none of --debug,
// -i, -u, nor a terminal for standard input among `names`; never more than MAX_JOBS.
std::size_t jobs_for_run(const CommandBlock& program, const char* const* names, std::size_t wanted);

// The most threads a run starts.
constexpr std::size_t MAX_JOBS = 256;

// The lines of one block end at a line end, except the last line of the input, which may lack
// one. Blocks hold at least BLOCK_SIZE bytes (a longer line makes a longer block).
constexpr std::size_t BLOCK_SIZE = 1024 * 1024;

// process_input with up to `jobs` worker threads (2 or more), for a program jobs_for_run allowed.
// The names are opened in turn as process_input opens them (the same messages for those that
// cannot be read); a last line without a line end keeps that state under the same rule. Returns
// false, having read and written nothing, when the run cannot be made on threads (a search plan,
// the first worker or the reading thread could not be had); the caller then runs it on its own
// thread.
bool process_input_in_parallel(CommandBlock& program, const char* const* names, std::size_t jobs,
                               RunOutcome* outcome);

}  // namespace varn
