// The file-replacement services (platform/file_replacement.h): the record of the file a signal
// removes, shared by both systems, and the POSIX side: stat, mkstemp, fchown/fchmod, fsync, rename,
// unlink and the signal handlers that remove a half-written file. The Windows side is
// file_replacement_windows.cpp.
#include "platform/file_replacement.h"

#include <csignal>
#include <cstring>

#include "platform/file_replacement_native.h"

namespace varn {
namespace {

// The file a signal removes; `armed` says whether it holds one. Written only while the signals
// are blocked (where the system can block them), so the handler never sees a half-copied path.
// The handler may not allocate, so the path is kept in a fixed array of the usual PATH_MAX, 4096
// bytes.
constexpr std::size_t PATH_CAPACITY = 4096;
char signal_path[PATH_CAPACITY];
volatile std::sig_atomic_t armed = 0;

}  // namespace

void remove_on_signal(const std::string& name) {
  armed = 0;
  if (name.size() >= PATH_CAPACITY) return;
  std::memcpy(signal_path, name.c_str(), name.size() + 1);
  armed = 1;
}

const char* file_to_remove_on_signal() {
  return armed ? signal_path : nullptr;
}

void keep_on_signal() {
  armed = 0;
}

}  // namespace varn

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace varn {
namespace {

bool handlers_installed = false;

const int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

extern "C" void remove_and_die(int sig) {
  if (const char* path = file_to_remove_on_signal()) unlink(path);
  // The default action now ends the process with the signal, as if no handler had been there.
  signal(sig, SIG_DFL);
  raise(sig);
}

void install_handlers() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = remove_and_die;
  sigemptyset(&action.sa_mask);
  for (int sig : CLEANUP_SIGNALS) sigaddset(&action.sa_mask, sig);
  for (int sig : CLEANUP_SIGNALS) {
    struct sigaction previous;
    // A signal the caller's parent set to be ignored stays ignored.
    if (sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
  handlers_installed = true;
}

// The directory part of `path` with its final '/', or "" for a name in the current directory.
std::string directory_of(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash == nullptr ? std::string() : std::string(path, slash + 1);
}

}  // namespace

FileKind file_kind(const char* path) {
  struct stat info;
  if (stat(path, &info) != 0) return FILE_MISSING;
  return S_ISREG(info.st_mode) ? FILE_REGULAR : FILE_OTHER;
}

bool resolve_link(const char* path, std::string& target) {
  struct stat info;
  if (lstat(path, &info) != 0 || !S_ISLNK(info.st_mode)) return false;
  char* resolved = realpath(path, nullptr);
  if (resolved == nullptr) return false;
  target = resolved;
  std::free(resolved);
  return true;
}

std::FILE* create_file_beside(const char* path, std::string& name) {
  if (!handlers_installed) install_handlers();
  name = directory_of(path) + "varnXXXXXX";
  // The signals wait while the file is made and its name recorded, so that none can come between
  // the two and leave the file behind.
  sigset_t cleanup;
  sigset_t previous;
  sigemptyset(&cleanup);
  for (int sig : CLEANUP_SIGNALS) sigaddset(&cleanup, sig);
  sigprocmask(SIG_BLOCK, &cleanup, &previous);
  keep_on_signal();
  int fd = mkstemp(name.data());
  int error = errno;
  if (fd >= 0) remove_on_signal(name);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (fd < 0) {
    errno = error;
    return nullptr;
  }
  std::FILE* stream = fdopen(fd, "w");
  if (stream == nullptr) {
    error = errno;
    keep_on_signal();
    close(fd);
    unlink(name.c_str());
    errno = error;
  }
  return stream;
}

void hold_signals(bool hold) {
  sigset_t cleanup;
  sigemptyset(&cleanup);
  for (int sig : CLEANUP_SIGNALS) sigaddset(&cleanup, sig);
  sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &cleanup, nullptr);
}

void copy_file_attributes(std::FILE* original, std::FILE* stream) {
  struct stat info;
  if (fstat(fileno(original), &info) != 0) return;
  mode_t mode = info.st_mode & 07777;
  if (fchown(fileno(stream), info.st_uid, info.st_gid) != 0) mode &= ~(S_ISUID | S_ISGID);
  // A failure leaves the new file readable and writable by its owner only, which loses nothing.
  (void)fchmod(fileno(stream), mode);
}

bool sync_file(std::FILE* stream) {
  if (std::fflush(stream) != 0) return false;
  return fsync(fileno(stream)) == 0;
}

bool replace_file(const char* from, const char* to) {
  return std::rename(from, to) == 0;
}

void remove_file(const char* path) {
  unlink(path);
}

}  // namespace varn
#endif
