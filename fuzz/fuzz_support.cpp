// The shared part of the fuzz targets: the abandoning termination hook, the scratch directory and
// the open guard. The guard works through the linker's symbol wrapping (fuzz/CMakeLists.txt
// links every target with --wrap for fopen, fclose and opendir), so the program is unchanged.
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/fatal_error.h"

extern "C" {
std::FILE* __real_fopen(const char* name, const char* mode);
int __real_fclose(std::FILE* stream);
DIR* __real_opendir(const char* name);
std::FILE* __wrap_fopen(const char* name, const char* mode);
int __wrap_fclose(std::FILE* stream);
DIR* __wrap_opendir(const char* name);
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

bool guard_on = false;
std::vector<std::string> fuzzer_paths;  // prefixes of the fuzzer's own output files
std::vector<std::FILE*> open_streams;   // streams the program opened during the current input

bool is_fixture(const char* name) {
  for (const Fixture& f : fixtures) {
    std::size_t len = std::strlen(f.name);
    if (f.name[len - 1] == '/') --len;
    if (std::strlen(name) == len && std::strncmp(name, f.name, len) == 0) return true;
  }
  return false;
}

bool leaves_scratch(const char* name) {
  for (const std::string& prefix : fuzzer_paths) {
    if (std::strncmp(name, prefix.c_str(), prefix.size()) == 0) return false;
  }
  return std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr;
}

void abandon_run(int status) {
  throw RunEnded{status};
}

}  // namespace

void install_abandon_hook() {
  varn::set_termination_hook(abandon_run);
}

void allow_fuzzer_outputs(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
      std::size_t len = std::strlen(flag);
      if (std::strncmp(argv[i], flag, len) == 0 && argv[i][len] != '\0') {
        fuzzer_paths.emplace_back(argv[i] + len);
      }
    }
  }
}

void enter_scratch_directory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/varn-fuzz-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  if (mkdtemp(path.data()) == nullptr || chdir(path.data()) != 0) {
    std::perror("varn fuzz: scratch directory");
    std::exit(1);
  }
  for (const Fixture& f : fixtures) {
    if (f.content == nullptr) {
      std::string dir(f.name);
      dir.pop_back();
      mkdir(dir.c_str(), 0755);
    } else {
      write_scratch_file(f.name, reinterpret_cast<const unsigned char*>(f.content),
                         std::strlen(f.content));
    }
  }
}

void remove_created_files() {
  DIR* dir = __real_opendir(".");
  if (dir == nullptr) return;
  std::vector<std::string> doomed;
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || is_fixture(name)) continue;
    doomed.emplace_back(name);
  }
  closedir(dir);
  for (const std::string& name : doomed) unlink(name.c_str());
}

void begin_input() {
  open_streams.clear();
  guard_on = true;
}

void end_input() {
  guard_on = false;
  for (std::FILE* stream : open_streams) __real_fclose(stream);
  open_streams.clear();
}

void write_scratch_file(const char* name, const unsigned char* data, std::size_t len) {
  std::FILE* stream = __real_fopen(name, "wb");
  if (stream == nullptr || std::fwrite(data, 1, len, stream) != len || __real_fclose(stream) != 0) {
    std::perror("varn fuzz: fixture");
    std::exit(1);
  }
}

void invariant_failed(const char* what, const char* detail) {
  std::fprintf(stderr, "varn fuzz: invariant broken: %s (%s)\n", what, detail);
  std::abort();
}

}  // namespace varn_fuzz

// The guarded opens. Outside an input (the fuzzer's own files) they pass straight through.
std::FILE* __wrap_fopen(const char* name, const char* mode) {
  using namespace varn_fuzz;
  if (!guard_on) return __real_fopen(name, mode);
  bool writes = std::strpbrk(mode, "wa+") != nullptr;
  if (leaves_scratch(name) || (writes && name[0] == '.')) {
    errno = EACCES;
    return nullptr;
  }
  std::FILE* stream = __real_fopen(name, mode);
  if (stream != nullptr) open_streams.push_back(stream);
  return stream;
}

int __wrap_fclose(std::FILE* stream) {
  using namespace varn_fuzz;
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
