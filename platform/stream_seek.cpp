// regular_file_span and seek_stream (platform/stream_seek.h). Tests:
// tests/e2e/cases_last_line.py.
#include "platform/stream_seek.h"

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#endif

namespace varn {

namespace {

// The span from the stream position and the file size the system gave; false when either is
// negative (the system could not tell).
bool span_from(std::int64_t position, std::int64_t size, RegularFileSpan* span) {
  if (position < 0 || size < 0) return false;
  span->position = static_cast<std::uint64_t>(position);
  span->size = static_cast<std::uint64_t>(size);
  return true;
}

}  // namespace

#ifdef _WIN32
bool regular_file_span(std::FILE* stream, RegularFileSpan* span) {
  // A text stream reads fewer bytes than its file holds (CRLF comes in as LF, Ctrl-Z ends it), so
  // byte offsets cannot position it: only binary streams (-b) are offered.
  if ((_fmode & _O_BINARY) == 0) return false;
  struct _stat64 info;
  if (_fstat64(_fileno(stream), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return false;
  return span_from(_ftelli64(stream), info.st_size, span);
}

bool seek_stream(std::FILE* stream, std::uint64_t offset) {
  return _fseeki64(stream, static_cast<__int64>(offset), SEEK_SET) == 0;
}
#else
bool regular_file_span(std::FILE* stream, RegularFileSpan* span) {
  struct stat info;
  if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return span_from(ftello(stream), info.st_size, span);
}

bool seek_stream(std::FILE* stream, std::uint64_t offset) {
  return fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}
#endif

}  // namespace varn
