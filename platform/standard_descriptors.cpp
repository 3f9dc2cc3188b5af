// reserve_standard_descriptors: the null device on any closed standard descriptor, for both
// systems; and the POSIX side of the descriptor services and of the queries on what the standard
// descriptors are (the Windows twin is standard_descriptors_windows.cpp).
#include "platform/standard_descriptors.h"

#include "platform/standard_descriptors_native.h"

namespace varn {

namespace {

// The descriptors reserve_standard_descriptors occupied.
bool reserved[3];

}  // namespace

void reserve_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (!native_descriptor_closed(fd)) continue;
    // The new descriptor is the lowest free one, which is `fd` itself since the lower ones are
    // open. The direction that can never succeed keeps every use failing.
    int opened = native_open_null_device(fd == 0);
    reserved[fd] = opened != -1;
    if (opened != -1 && opened != fd) native_move_descriptor(opened, fd);
  }
}

bool standard_descriptor_reserved(int fd) {
  return fd >= 0 && fd <= 2 && reserved[fd];
}

}  // namespace varn

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace varn {

bool native_descriptor_closed(int fd) {
  return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

int native_open_null_device(bool write_only) {
  return open("/dev/null", write_only ? O_WRONLY : O_RDONLY);
}

void native_move_descriptor(int from, int to) {
  dup2(from, to);
  close(from);
}

bool descriptor_is_terminal(int fd) {
  return isatty(fd) != 0;
}

void write_standard_error_raw(const char* bytes, std::size_t len) {
  while (len > 0) {
    ssize_t n = write(STDERR_FILENO, bytes, len);
    if (n <= 0) return;
    bytes += n;
    len -= static_cast<std::size_t>(n);
  }
}

}  // namespace varn
#endif
