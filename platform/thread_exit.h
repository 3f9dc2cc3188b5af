// Releasing per-thread storage when a thread ends, through a pthread key rather than a
// thread_local object with a destructor: under mingw-w64's statically linked winpthreads such a
// destructor runs after the storage of thread_local objects is freed, and a worker thread of
// --jobs then crashed in free at its end. Tests: tests/e2e/cases_jobs.py (in the Windows build).
#pragma once

namespace varn {

// Calls release(object) when the calling thread ends; one object per thread (a second call on
// the same thread replaces the first). The main thread's object is left to the process exit.
// False when the system cannot keep the record (the object is then never released).
bool release_at_thread_exit(void* object, void (*release)(void*));

}  // namespace varn
