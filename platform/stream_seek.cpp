// regular_file_span and seek_stream (platform/stream_seek.h). Tests:
// tests/e2e/cases_last_line.py.
#include "platform/stream_seek.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace varn {

#ifdef _WIN32
bool regular_file_span(std::FILE* stream, RegularFileSpan* span) {
  struct _stat64 info;
  if (_fstat64(_fileno(stream), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return false;
  const __int64 position = _ftelli64(stream);
  if (position < 0 || info.st_size < 0) return false;
  span->position = static_cast<std::uint64_t>(position);
  span->size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool seek_stream(std::FILE* stream, std::uint64_t offset) {
  return _fseeki64(stream, static_cast<__int64>(offset), SEEK_SET) == 0;
}
#else
bool regular_file_span(std::FILE* stream, RegularFileSpan* span) {
  struct stat info;
  if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const off_t position = ftello(stream);
  if (position < 0 || info.st_size < 0) return false;
  span->position = static_cast<std::uint64_t>(position);
  span->size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool seek_stream(std::FILE* stream, std::uint64_t offset) {
  return fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}
#endif

}  // namespace varn
