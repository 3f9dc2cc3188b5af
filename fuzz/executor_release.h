// Releasing what the executor keeps from one fuzz input's run to the next. Implemented in
// fuzz/executor_release.cpp; used by editor_fuzz and files_fuzz.
#pragma once

namespace varn_fuzz {

// Forgets the streams owing a newline and a file left half-edited in place (its new copy is
// removed; its stream is closed by end_input). The run's editor, texts and queue, is released by
// process_input itself, however the run ended.
void release_executor_state();

}  // namespace varn_fuzz
