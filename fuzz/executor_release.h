// Releasing what the executor keeps from one fuzz input's run to the next. Implemented in
// fuzz/executor_release.cpp; used by editor_fuzz and files_fuzz.
#pragma once

namespace varn_fuzz {

// Frees the pattern, hold and read texts (a new run sets up fresh ones), empties an append queue
// left by an abandoned run, forgets the streams owing a newline and a file left half-edited in
// place (its new copy is removed; its stream is closed by end_input), and clears subst_done.
void release_executor_state();

}  // namespace varn_fuzz
