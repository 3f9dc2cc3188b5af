// release_at_thread_exit over one pthread key whose destructor calls the release of the thread's
// record. Tests: tests/e2e/cases_jobs.py (in the Windows build).
#include "platform/thread_exit.h"

#include <pthread.h>

#include <cstdlib>

namespace varn {

namespace {

struct ThreadRelease {
  void* object;
  void (*release)(void*);
};

pthread_key_t key;
bool key_made = false;
pthread_once_t key_once = PTHREAD_ONCE_INIT;

void run_release(void* record) {
  auto* r = static_cast<ThreadRelease*>(record);
  r->release(r->object);
  std::free(r);
}

void make_key() {
  key_made = pthread_key_create(&key, run_release) == 0;
}

}  // namespace

bool release_at_thread_exit(void* object, void (*release)(void*)) {
  pthread_once(&key_once, make_key);
  if (!key_made) return false;
  auto* record = static_cast<ThreadRelease*>(std::malloc(sizeof(ThreadRelease)));
  if (record == nullptr) return false;
  *record = ThreadRelease{object, release};
  auto* previous = static_cast<ThreadRelease*>(pthread_getspecific(key));
  if (pthread_setspecific(key, record) != 0) {
    std::free(record);
    return false;
  }
  std::free(previous);
  return true;
}

}  // namespace varn
