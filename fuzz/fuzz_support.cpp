// The shared part of the fuzz targets: the abandoning termination hook, the scratch directory, the
// open guard and the record of the compile phase's allocations. The guard and the record work
// through the linker's symbol wrapping (fuzz/CMakeLists.txt links every target with --wrap for
// fopen, fclose, opendir, malloc, calloc, realloc and free), so the program is unchanged.
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/shell_command.h"
#include "support/checked_io.h"
#include "support/fatal_error.h"

extern "C" {
std::FILE* __real_fopen(const char* name, const char* mode);
int __real_fclose(std::FILE* stream);
DIR* __real_opendir(const char* name);
std::FILE* __wrap_fopen(const char* name, const char* mode);
int __wrap_fclose(std::FILE* stream);
DIR* __wrap_opendir(const char* name);
std::FILE* __wrap_popen(const char* command, const char* mode);
std::FILE* __real_fdopen(int fd, const char* mode);
std::FILE* __wrap_fdopen(int fd, const char* mode);
int __real_rename(const char* from, const char* to);
int __wrap_rename(const char* from, const char* to);
int __real_unlink(const char* name);
int __wrap_unlink(const char* name);
int __real_mkstemp(char* name_template);
int __wrap_mkstemp(char* name_template);
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
void __real_free(void* block);
void* __wrap_malloc(std::size_t size);
void* __wrap_calloc(std::size_t count, std::size_t size);
void* __wrap_realloc(void* block, std::size_t size);
void __wrap_free(void* block);
}

namespace varn_fuzz {

namespace {

// The fixtures: name and content; a name ending with '/' is a directory.
struct Fixture {
  const char* name;
  const char* content;
};
const Fixture fixtures[] = {
    {"r1", "first\nsecond\n"},
    {"r2", "no final newline"},
    {"resp", "-n 'p;p' \"a b\" @resp2 *.c"},
    {"resp2", "x\\\"y {r1,r2} Sub/*"},
    {"loop", "w @resp2"},
    {"Sub/", nullptr},
    {"Sub/File.TXT", "text\n"},
    {"Sub/b.c", "c\n"},
    {"dir/", nullptr},
    {"in", ""},
    {"in2", ""},
    {"script", ""},
};

// What each fixture file was when the harness last wrote it, so that a run which overwrote,
// truncated, renamed or removed one (`w r1`, `-i`) cannot leave it changed for the next input.
struct FixtureStamp {
  bool written = false;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
};
FixtureStamp fixture_stamps[std::size(fixtures)];

std::string scratch_path;  // the scratch directory, removed when the process exits

void remove_scratch_directory() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch_path, ignored);
}

bool guard_on = false;
std::vector<std::string> fuzzer_dirs;   // directories of the fuzzer's reports, without the last '/'
std::vector<std::string> fuzzer_files;  // exact paths of the fuzzer's reports
std::vector<std::FILE*> open_streams;   // streams the program opened during the current input
std::vector<std::string> temporaries;   // files mkstemp made during the current input

// The compile phase's blocks still live (track_compile_allocations). The set's own storage comes
// from operator new, which the wrapping does not reach.
bool tracking = false;
std::unordered_set<void*>* tracked = nullptr;

std::unordered_set<void*>& tracked_blocks() {
  if (tracked == nullptr) tracked = new std::unordered_set<void*>;
  return *tracked;
}

bool is_fixture(const char* name) {
  for (const Fixture& f : fixtures) {
    std::size_t len = std::strlen(f.name);
    if (f.name[len - 1] == '/') --len;
    if (std::strlen(name) == len && std::strncmp(name, f.name, len) == 0) return true;
  }
  return false;
}

bool same_stamp(const FixtureStamp& stamp, const struct stat& info) {
  return stamp.written && stamp.inode == info.st_ino && stamp.size == info.st_size &&
         stamp.modified.tv_sec == info.st_mtim.tv_sec &&
         stamp.modified.tv_nsec == info.st_mtim.tv_nsec;
}

// Makes fixture i as it was at the start: its directory, or its file with its content.
void write_fixture(std::size_t i) {
  const Fixture& f = fixtures[i];
  if (f.content == nullptr) {
    std::string dir(f.name);
    dir.pop_back();
    mkdir(dir.c_str(), 0755);
    return;
  }
  write_scratch_file(f.name, reinterpret_cast<const unsigned char*>(f.content),
                     std::strlen(f.content));
}

// Notes fixture `name` (if it is one) as the harness has just written it, so that restore_fixtures
// keeps it: a target's own input file ("in", "script") is written before the input begins.
void stamp_fixture(const char* name) {
  for (std::size_t i = 0; i < std::size(fixtures); ++i) {
    if (std::strcmp(fixtures[i].name, name) != 0) continue;
    struct stat info;
    FixtureStamp& stamp = fixture_stamps[i];
    stamp.written = stat(name, &info) == 0;
    if (stamp.written) {
      stamp.inode = info.st_ino;
      stamp.size = info.st_size;
      stamp.modified = info.st_mtim;
    }
  }
}

// Writes again every fixture that an earlier input changed or removed: each input starts from the
// same tree, so a finding replays alone as it ran, and a fixture grown to megabytes by a `w` loop
// does not slow every later input.
void restore_fixtures() {
  for (std::size_t i = 0; i < std::size(fixtures); ++i) {
    struct stat info;
    const bool present = stat(fixtures[i].name, &info) == 0;
    if (fixtures[i].content == nullptr ? !present || !S_ISDIR(info.st_mode)
                                       : !present || !same_stamp(fixture_stamps[i], info)) {
      write_fixture(i);
    }
  }
}

// The directory part of `path`: everything before its last '/', or "" when it has none.
std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A report of libFuzzer's: written with "wb" (the program writes its files in text mode, "w"),
// to the exact artifact path or into the artifact directory itself, not below it.
bool fuzzer_output(const char* name, const char* mode) {
  if (std::strcmp(mode, "wb") != 0) return false;
  for (const std::string& file : fuzzer_files) {
    if (file == name) return true;
  }
  std::string dir = directory_of(name);
  for (const std::string& allowed : fuzzer_dirs) {
    if (!dir.empty() && dir == allowed) return true;
  }
  return false;
}

// A name that may lead out of the scratch directory: an absolute path or one that goes up.
bool leaves_scratch(const char* name) {
  return name[0] == '/' || name[0] == '\\' || std::strstr(name, "..") != nullptr;
}

void abandon_run(int status) {
  throw RunEnded{status};
}

}  // namespace

void install_abandon_hook() {
  varn::set_termination_hook(abandon_run);
}

void allow_fuzzer_outputs(int argc, char** argv) {
  const char* prefix_flag = "-artifact_prefix=";
  const char* exact_flag = "-exact_artifact_path=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix_flag, std::strlen(prefix_flag)) == 0) {
      // Reports are named prefix + kind + hash: they land in the prefix's directory.
      std::string dir = directory_of(argv[i] + std::strlen(prefix_flag));
      if (!dir.empty()) fuzzer_dirs.push_back(dir);
    } else if (std::strncmp(argv[i], exact_flag, std::strlen(exact_flag)) == 0) {
      if (argv[i][std::strlen(exact_flag)] != '\0') {
        fuzzer_files.emplace_back(argv[i] + std::strlen(exact_flag));
      }
    }
  }
  // The guard must refuse what a script could write there: a text-mode file in the directory
  // itself or below it, under a name that starts like a report.
  guard_on = true;
  for (const std::string& dir : fuzzer_dirs) {
    for (const char* probe : {"/crash-guard-probe", "/sub/guard-probe"}) {
      std::string path = dir + probe;
      if (std::FILE* stream = __wrap_fopen(path.c_str(), "w")) {
        __real_fclose(stream);
        std::remove(path.c_str());
        invariant_failed("open guard", "a w file reached the artifacts directory");
      }
    }
  }
  guard_on = false;
}

void enter_scratch_directory() {
  // The e command and the e flag of s read the fixture r1 as their command's output: a random
  // script must never reach a shell (popen is refused as well, below).
  varn::replace_shell_for_test("r1");
  // Without TMPDIR the tree goes to memory where the system has it: in-place editing syncs every
  // file it writes, and on a busy disk one sync took seconds (inputs that ran in 50 ms alone were
  // reported as timeouts).
  const char* tmp = std::getenv("TMPDIR");
  if (tmp == nullptr || *tmp == '\0') tmp = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(tmp) + "/varn-fuzz-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  if (mkdtemp(path.data()) == nullptr || chdir(path.data()) != 0) {
    std::perror("varn fuzz: scratch directory");
    std::exit(1);
  }
  // Fork mode starts a process per job: each removes its own tree at exit.
  scratch_path = path.data();
  std::atexit(remove_scratch_directory);
  // A script that writes in a loop until its time runs out filled the memory the tree lives in
  // (5.6 GB in one file; a process ended for its time cannot remove its tree), and the system
  // then killed fuzzers for memory. Each file is held to 64 MiB: a write past that fails with
  // EFBIG, the signal ignored, and the run ends as a write error.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit file_size = {rlim_t{64} << 20, rlim_t{64} << 20};
  setrlimit(RLIMIT_FSIZE, &file_size);
  for (std::size_t i = 0; i < std::size(fixtures); ++i) write_fixture(i);
}

void start_file_target(int argc, char** argv) {
  install_abandon_hook();
  allow_fuzzer_outputs(argc, argv);
  enter_scratch_directory();
}

namespace {

// The entries of the scratch directory that are no fixture, in name order.
std::vector<std::string> created_names() {
  std::vector<std::string> names;
  DIR* dir = __real_opendir(".");
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || is_fixture(name)) continue;
    names.emplace_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void remove_created_files() {
  for (const std::string& name : created_names()) unlink(name.c_str());
}

std::string created_files() {
  std::string all;
  for (const std::string& name : created_names()) {
    all += name;
    all += '\0';
    std::FILE* stream = __real_fopen(name.c_str(), "rb");
    if (stream == nullptr) continue;  // a directory, or a file that cannot be read
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, stream)) > 0;) all.append(block, n);
    __real_fclose(stream);
    all += '\0';
  }
  return all;
}

void begin_input() {
  restore_fixtures();
  open_streams.clear();
  temporaries.clear();
  guard_on = true;
}

bool temporary_left() {
  struct stat info;
  for (const std::string& name : temporaries) {
    if (stat(name.c_str(), &info) == 0) return true;
  }
  return false;
}

void end_input() {
  tracking = false;
  // close_checked also forgets a registered name; a failed close would end the run, which for an
  // abandoned stream means nothing.
  std::vector<std::FILE*> left = open_streams;
  for (std::FILE* stream : left) {
    try {
      varn::close_checked(stream);
    } catch (const RunEnded&) {
    }
  }
  open_streams.clear();
  guard_on = false;
  if (tracked != nullptr) {
    for (void* block : *tracked) __real_free(block);
    tracked->clear();
  }
}

void track_compile_allocations(bool on) {
  tracking = on;
}

void write_scratch_file(const char* name, const unsigned char* data, std::size_t len) {
  std::FILE* stream = __real_fopen(name, "wb");
  if (stream == nullptr || std::fwrite(data, 1, len, stream) != len || __real_fclose(stream) != 0) {
    std::perror("varn fuzz: fixture");
    std::exit(1);
  }
  stamp_fixture(name);
}

void invariant_failed(const char* what, const char* detail) {
  std::fprintf(stderr, "varn fuzz: invariant broken: %s (%s)\n", what, detail);
  std::abort();
}

}  // namespace varn_fuzz

// The guarded opens. Outside an input (the fuzzer's own files) they pass straight through.
std::FILE* __wrap_fopen(const char* name, const char* mode) {
  using namespace varn_fuzz;
  if (!guard_on || fuzzer_output(name, mode)) return __real_fopen(name, mode);
  bool writes = std::strpbrk(mode, "wa+") != nullptr;
  // Files are read anywhere in the scratch tree but written only at its top.
  bool below = std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr;
  if (leaves_scratch(name) || (writes && (below || name[0] == '.'))) {
    errno = EACCES;
    return nullptr;
  }
  std::FILE* stream = __real_fopen(name, mode);
  if (stream != nullptr) open_streams.push_back(stream);
  return stream;
}

int __wrap_fclose(std::FILE* stream) {
  using namespace varn_fuzz;
  // The program's own end closes standard output, which the next input needs: it is only flushed.
  if (guard_on && (stream == stdout || stream == stderr)) return std::fflush(stream);
  for (std::size_t i = 0; i < open_streams.size(); ++i) {
    if (open_streams[i] == stream) {
      open_streams.erase(open_streams.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  return __real_fclose(stream);
}

DIR* __wrap_opendir(const char* name) {
  using namespace varn_fuzz;
  if (guard_on && (name[0] == '/' || name[0] == '\\' || std::strstr(name, "..") != nullptr)) {
    errno = EACCES;
    return nullptr;
  }
  return __real_opendir(name);
}

// The other ways the program changes files (editing in place): a new copy beside the input, the
// renames of the copy and the backup, the removal of a copy. None may leave the scratch tree.
std::FILE* __wrap_fdopen(int fd, const char* mode) {
  using namespace varn_fuzz;
  std::FILE* stream = __real_fdopen(fd, mode);
  if (guard_on && stream != nullptr) open_streams.push_back(stream);
  return stream;
}

int __wrap_rename(const char* from, const char* to) {
  using namespace varn_fuzz;
  if (guard_on && (leaves_scratch(from) || leaves_scratch(to))) {
    errno = EACCES;
    return -1;
  }
  return __real_rename(from, to);
}

int __wrap_unlink(const char* name) {
  using namespace varn_fuzz;
  if (guard_on && leaves_scratch(name)) {
    errno = EACCES;
    return -1;
  }
  return __real_unlink(name);
}

int __wrap_mkstemp(char* name_template) {
  using namespace varn_fuzz;
  if (guard_on && leaves_scratch(name_template)) {
    errno = EACCES;
    return -1;
  }
  const int fd = __real_mkstemp(name_template);
  if (guard_on && fd >= 0) temporaries.emplace_back(name_template);
  return fd;
}

// No fuzz target runs a command: the e command's shell is replaced by a fixture (see
// enter_scratch_directory), and a popen that gets here all the same is refused.
std::FILE* __wrap_popen(const char*, const char*) {
  errno = EACCES;
  return nullptr;
}

// The recorded allocations. Blocks allocated while recording is off (the fuzzer's, the executor's)
// pass straight through; a recorded block keeps its record through realloc.
void* __wrap_malloc(std::size_t size) {
  using namespace varn_fuzz;
  void* block = __real_malloc(size);
  if (tracking && block != nullptr) tracked_blocks().insert(block);
  return block;
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
  using namespace varn_fuzz;
  void* block = __real_calloc(count, size);
  if (tracking && block != nullptr) tracked_blocks().insert(block);
  return block;
}

void* __wrap_realloc(void* block, std::size_t size) {
  using namespace varn_fuzz;
  bool recorded = block == nullptr ? tracking : tracked != nullptr && tracked->erase(block) != 0;
  void* resized = __real_realloc(block, size);
  if (resized == nullptr) {
    // A failed resize keeps the old block; a resize to 0 bytes may free it and return null.
    if (recorded && block != nullptr && size != 0) tracked_blocks().insert(block);
  } else if (recorded) {
    tracked_blocks().insert(resized);
  }
  return resized;
}

void __wrap_free(void* block) {
  using namespace varn_fuzz;
  if (block != nullptr && tracked != nullptr) tracked->erase(block);
  __real_free(block);
}
