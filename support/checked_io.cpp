// Checked stream operations, the registry of streams opened by name, and the long-name aware open
// with its XARGS/LFN switch and per-drive cache. Tests: tests/support/checked_io_test.cpp and
// tests/support/long_names_test.cpp.
#include "support/checked_io.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos_services.h"
#include "support/checked_memory.h"
#include "support/fatal_error.h"
#include "support/fault_injection.h"

namespace varn {

namespace {

// One stream opened through open_checked (or named by name_stream) and its name. A handle has at
// most one record: naming it again replaces the name.
struct NamedStream {
  std::FILE* stream;
  char* name;         // owned copy of the name as the caller gave it
  NamedStream* next;  // the next record of the same bucket
};

// The records, hashed by handle, so that opening, naming and closing cost the same with ten
// thousand w files open as with one. The bucket array doubles when it holds more records than
// buckets; it starts at 16, and is freed when the last record is removed.
struct NamedStreams {
  NamedStream** buckets = nullptr;  // owned; `bucket_count` chains
  std::size_t bucket_count = 0;     // 0 or a power of two
  std::size_t count = 0;
};

NamedStreams named_streams;

std::size_t bucket_of(std::FILE* stream, std::size_t bucket_count) {
  // Handles are heap addresses: the low bits are alignment, the middle ones vary.
  std::uintptr_t bits = reinterpret_cast<std::uintptr_t>(stream);
  bits = (bits >> 4) * static_cast<std::uintptr_t>(0x9E3779B97F4A7C15ULL);
  return static_cast<std::size_t>(bits ^ (bits >> 29)) & (bucket_count - 1);
}

NamedStream* find_record(std::FILE* stream) {
  if (named_streams.count == 0) return nullptr;
  NamedStream* record = named_streams.buckets[bucket_of(stream, named_streams.bucket_count)];
  while (record != nullptr && record->stream != stream) record = record->next;
  return record;
}

void grow_named_streams() {
  std::size_t bucket_count = named_streams.bucket_count == 0 ? 16 : named_streams.bucket_count * 2;
  if (bucket_count > SIZE_MAX / sizeof(NamedStream*)) fatal_error(FK_NO_MEMORY_TO_GROW);
  NamedStream** buckets =
      static_cast<NamedStream**>(alloc_checked(bucket_count * sizeof(NamedStream*)));
  for (std::size_t i = 0; i < bucket_count; ++i) buckets[i] = nullptr;
  for (std::size_t i = 0; i < named_streams.bucket_count; ++i) {
    NamedStream* record = named_streams.buckets[i];
    while (record != nullptr) {
      NamedStream* next = record->next;
      NamedStream*& head = buckets[bucket_of(record->stream, bucket_count)];
      record->next = head;
      head = record;
      record = next;
    }
  }
  free_checked(named_streams.buckets);
  named_streams.buckets = buckets;
  named_streams.bucket_count = bucket_count;
}

// Unlinks the record of `stream` and returns it, or null when the handle has none.
NamedStream* unlink_record(std::FILE* stream) {
  if (named_streams.count == 0) return nullptr;
  NamedStream** link = &named_streams.buckets[bucket_of(stream, named_streams.bucket_count)];
  while (*link != nullptr && (*link)->stream != stream) link = &(*link)->next;
  NamedStream* record = *link;
  if (record != nullptr) {
    *link = record->next;
    --named_streams.count;
  }
  if (named_streams.count == 0) {
    // The last record gone, the buckets go too: no storage outlives the streams it names (an
    // in-process run that ends with every stream closed leaves nothing behind).
    free_checked(named_streams.buckets);
    named_streams.buckets = nullptr;
    named_streams.bucket_count = 0;
  }
  return record;
}

// The long-name switch, decided once on first use from XARGS and LFN.
enum LongNames { UNDECIDED, OFF, ON };
LongNames long_names = UNDECIDED;

// Per-drive answer of the volume query, A to Z: -1 unknown, 0 no long names, 1 long names.
constexpr int DRIVE_COUNT = 26;
signed char drive_cache[DRIVE_COUNT];

bool long_names_enabled() {
  if (long_names == UNDECIDED) {
    long_names = long_names_requested() ? ON : OFF;
    for (signed char& entry : drive_cache) entry = -1;
  }
  return long_names == ON;
}

bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool long_names_requested() {
  const char* xargs = std::getenv("XARGS");
  if (xargs != nullptr && std::strstr(xargs, "LFN") != nullptr) return true;
  // Only a value starting with n or N switches long names off; an empty value does not.
  const char* lfn = std::getenv("LFN");
  return lfn != nullptr && lfn[0] != 'n' && lfn[0] != 'N';
}

const char* stream_name(std::FILE* stream) {
  if (NamedStream* record = find_record(stream)) return record->name;
  if (stream == stdin) return "{standard input}";
  if (stream == stdout) return "{standard output}";
  if (stream == stderr) return "{standard error}";
  return "{Unknown file pointer}";
}

std::FILE* open_checked(const char* name, const char* mode) {
  std::FILE* stream = open_unchecked(name, mode);
  if (stream == nullptr) fatal_error(FK_OPEN_FAILED, name);
  name_stream(stream, name);
  return stream;
}

void name_stream(std::FILE* stream, const char* name) {
  // A handle that kept a record after being closed by other means gets the new name.
  NamedStream* record = find_record(stream);
  if (record != nullptr) {
    free_checked(record->name);
    record->name = nullptr;
  } else {
    if (named_streams.count >= named_streams.bucket_count) grow_named_streams();
    record = static_cast<NamedStream*>(alloc_checked(sizeof(NamedStream)));
    record->stream = stream;
    record->name = nullptr;
    NamedStream*& head = named_streams.buckets[bucket_of(stream, named_streams.bucket_count)];
    record->next = head;
    head = record;
    ++named_streams.count;
  }
  record->name = strdup_checked(name);
}

std::FILE* open_unchecked(const char* name, const char* mode) {
  if (!drive_has_long_names(name)) return std::fopen(name, mode);
  // A name the service cannot shorten (a file not created yet, say) is opened as given.
  std::string short_name;
  if (short_path_name(name, short_name)) return std::fopen(short_name.c_str(), mode);
  return std::fopen(name, mode);
}

bool drive_has_long_names(const char* path) {
  if (!long_names_enabled()) return false;
  // A network path (two leading backslashes) has no drive: it is queried itself, every time.
  if (path[0] == '\\' && path[1] == '\\') return volume_has_long_names(path);
  int drive;
  if (is_ascii_letter(path[0]) && path[1] == ':') {
    drive = (path[0] & ~0x20) - 'A';
  } else {
    drive = current_drive();
  }
  if (drive < 0 || drive >= DRIVE_COUNT) return false;
  if (drive_cache[drive] >= 0) return drive_cache[drive] == 1;
  const char root[] = {static_cast<char>('A' + drive), ':', '\\', '\0'};
  bool answer = volume_has_long_names(root);
  drive_cache[drive] = answer ? 1 : 0;
  return answer;
}

void write_checked(const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
  if (size == 0) return;
  std::size_t written;
  if (fault_due(FAULT_WRITE)) {
    errno = EIO;
    written = 0;
  } else {
    written = std::fwrite(data, size, count, stream);
  }
  if (written != count) {
    const char* reason = std::strerror(errno);
    fatal_error(FK_WRITE_FAILED, decimal_text(static_cast<long long>(count)).text,
                count == 1 ? "" : "s", stream_name(stream), reason);
  }
}

std::size_t read_checked(void* data, std::size_t size, std::size_t count, std::FILE* stream) {
  if (size == 0) return count;
  std::size_t got = 0;
  bool failed;
  if (fault_due(FAULT_READ)) {
    errno = EIO;
    failed = true;
  } else {
    got = std::fread(data, size, count, stream);
    failed = got == 0 && std::ferror(stream);
  }
  // A short read and a read of nothing at the end of the file are not errors.
  if (failed) {
    const char* reason = std::strerror(errno);
    fatal_error(FK_READ_FAILED, stream_name(stream), reason);
  }
  return got;
}

void flush_checked(std::FILE* stream) {
  if (std::fflush(stream) != 0) fatal_error(FK_FLUSH_FAILED, stream_name(stream));
}

void close_checked(std::FILE* stream) {
  if (stream == nullptr) return;
  // The stream's record is unlinked before the close (the handle must not be compared once it is
  // closed) but freed only after it, so a failure message still names the file.
  const char* name = stream_name(stream);
  NamedStream* removed = unlink_record(stream);
  if (std::fclose(stream) != 0) fatal_error(FK_CLOSE_FAILED, name);
  if (removed != nullptr) {
    free_checked(removed->name);
    free_checked(removed);
  }
}

#ifdef VARN_TEST_HOOKS
void reset_long_names_for_test() {
  long_names = UNDECIDED;
  for (signed char& entry : drive_cache) entry = -1;
}
#endif

}  // namespace varn
