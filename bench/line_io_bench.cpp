// Micro-benchmarks of the executor's line reader (next_line), its writer (emit_text to standard
// output) and the two together, the path of an empty script. Built by the `bench` target
// (bench/CMakeLists.txt). Results go to standard error: standard output is the writer's sink.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "exec/editor.h"
#include "exec/input_stream.h"
#include "exec/output.h"

namespace varn {
namespace {

// About 16 MB of log lines of 40 to 200 bytes, with one line of 10 to 100 KB in every 4000, like
// the whole-process corpus (bench/make_corpus.py). A fixed linear congruential generator makes the
// text the same on every run.
constexpr std::size_t TEXT_BYTES = 16u << 20;

std::string make_text() {
  static const char* const words[] = {
      "connection", "index", "error", "timeout",  "request",   "queue",    "worker",
      "in",         "retry", "cache", "host=db7", "port=5432", "id=28445", "status=200,"};
  std::uint64_t state = 20261222;
  auto next = [&state](std::uint64_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % n;
  };
  std::string text;
  text.reserve(TEXT_BYTES + 100000);
  for (std::uint64_t line = 0; text.size() < TEXT_BYTES; ++line) {
    std::size_t target = line % 4000 == 3999 ? 10000 + next(90000) : 40 + next(150);
    std::size_t start = text.size();
    text += "2026-01-01 00:00:00.043 INFO  [worker-5]";
    while (text.size() - start < target) {
      text += ' ';
      text += words[next(sizeof words / sizeof words[0])];
    }
    text += '\n';
  }
  return text;
}

// The text in memory, its lines (without their newlines) and a file holding it, made once.
struct Corpus {
  std::string text;
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // offset and length of each line
  std::string path;
};

const Corpus& corpus() {
  static const Corpus made = [] {
    Corpus c;
    c.text = make_text();
    for (std::size_t pos = 0; pos < c.text.size();) {
      std::size_t end = c.text.find('\n', pos);
      c.lines.emplace_back(pos, end - pos);
      pos = end + 1;
    }
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir != nullptr ? dir : "/tmp") + "/varn-line-io-XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0 || write(fd, c.text.data(), c.text.size()) != static_cast<ssize_t>(c.text.size())) {
      std::perror("line_io_bench: cannot write the input file");
      std::exit(2);
    }
    close(fd);
    c.path = name;
    return c;
  }();
  return made;
}

// The editor is set up once; each pass then starts again by pointing `names` at the list.
Editor& rewound_input(const char* const* names) {
  static Editor editor;
  static bool begun = false;
  if (!begun) {
    editor_setup(editor);
    input_begin(editor, names);
    begun = true;
  }
  editor.input.names = names;
  editor.input.lines_read = 0;
  return editor;
}

void read_lines(benchmark::State& state) {
  const Corpus& c = corpus();
  const char* const names[] = {c.path.c_str(), nullptr};
  std::uint64_t lines = 0;
  for (auto _ : state) {
    Editor& editor = rewound_input(names);
    while (next_line(editor, false)) benchmark::DoNotOptimize(editor.pattern_space.used);
    lines = editor.input.lines_read;
  }
  if (lines != c.lines.size()) state.SkipWithError("the reader did not see every line");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
}

void write_lines(benchmark::State& state) {
  const Corpus& c = corpus();
  const unsigned char* text = reinterpret_cast<const unsigned char*>(c.text.data());
  OutputStreams streams{};
  for (auto _ : state) {
    for (const auto& [pos, len] : c.lines) emit_text(streams, text + pos, len, true, stdout);
    std::fflush(stdout);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
}

void copy_lines(benchmark::State& state) {
  const Corpus& c = corpus();
  const char* const names[] = {c.path.c_str(), nullptr};
  for (auto _ : state) {
    Editor& editor = rewound_input(names);
    while (next_line(editor, false)) emit_line(editor.streams, editor.pattern_space, stdout);
    std::fflush(stdout);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
}

}  // namespace
}  // namespace varn

int main(int argc, char** argv) {
  // Standard output becomes /dev/null before its first use, buffered fully with the buffer size
  // that varn gives a file or a pipe (buffer_standard_output leaves a character device alone);
  // the results go to standard error.
  int null_fd = open("/dev/null", O_WRONLY);
  if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) {
    std::perror("line_io_bench: /dev/null");
    return 2;
  }
  close(null_fd);
  static char stdout_buffer[varn::STDOUT_BUFFER_SIZE];
  std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
  benchmark::RegisterBenchmark("read_lines", varn::read_lines);
  benchmark::RegisterBenchmark("write_lines", varn::write_lines);
  benchmark::RegisterBenchmark("copy_lines", varn::copy_lines);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Colour only when standard error is a terminal.
  benchmark::ConsoleReporter reporter(isatty(STDERR_FILENO)
                                          ? benchmark::ConsoleReporter::OO_Defaults
                                          : benchmark::ConsoleReporter::OO_Tabular);
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::remove(varn::corpus().path.c_str());
  return 0;
}
