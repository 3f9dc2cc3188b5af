// reserve_standard_descriptors: the null device on any closed standard descriptor; the queries
// on what the standard descriptors are (POSIX; the Windows twin is
// standard_descriptors_windows.cpp).
#ifndef _WIN32
#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace varn {

namespace {

// The descriptors reserve_standard_descriptors occupied.
bool reserved[3];

}  // namespace

void reserve_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open returns the lowest free descriptor, which is `fd` itself since the lower ones are open.
    int flags = fd == 0 ? O_WRONLY : O_RDONLY;
    int opened = open("/dev/null", flags);
    reserved[fd] = opened != -1;
    if (opened != -1 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

bool standard_descriptor_reserved(int fd) {
  return fd >= 0 && fd <= 2 && reserved[fd];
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
