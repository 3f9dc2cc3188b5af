// Micro-benchmarks of regexec and regexec_at on the patterns of the whole-process suite, over
// log lines, a long line, and Shift_JIS and UTF-8 text. Built by the `bench` target
// (bench/CMakeLists.txt); run build-<dir>/bench/regexec_bench [--benchmark_filter=REGEX].
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "charset/ctype.h"
#include "regex/regex_api.h"

namespace varn {
namespace {

// Typical lines of the benchmark corpus's log (bench/make_corpus.py).
const char* const log_lines[] = {
    "2026-01-01 00:00:00.043 WARN  [worker-5] code=12985 domain, index rebuilt 84918, waiting for "
    "lock",
    "2026-01-01 00:00:00.168 ERROR [worker-17] request timeout after 13525 ms while min "
    "shard=17658 input error id=10128 queue 64518, falling back to replica",
    "2026-01-01 00:00:00.269 INFO  [worker-16] main attempt=36059 61101 indexes index or "
    "tid=18598 failure request on or region=10228",
    "2026-01-01 00:00:00.176 INFO  [worker-16] tax 1238, queue depth 312, connection reset by peer",
    "2026-01-01 00:00:00.209 DEBUG [worker-10] gamma, queue depth 495 status=33905 code=40787 "
    "shard=34375 request Connection Error",
    "2026-01-01 00:00:00.231 DEBUG [worker-27] next connection 5116 commit tid=3408 id=28445 sync "
    "worker failed ready, connection reset by peer 75882 box then bytes=16358",
};

// The same three lines of Japanese text in Shift_JIS (octal escapes; many second bytes are 0x5C
// '\\', 0x5B '[' or 0x7C '|', and the paths put a two-byte character before a backslash) and in
// UTF-8.
const char* const sjis_lines[] = {
    // ok ぞソソジモピビネ喀軆Ы構媾ー、藜弓翻めでぶ綣歇充杣バァプアナヮスゴﾚｷvalue
    "ok \202\274\203\134\203\134\203W\203\202\203s\203r\203l\232\134\347\134\204\134\215\134\233"
    "\134\201[\201A\345[\213|\226|\202\337\202\305\202\324\343[\237[\217[\236[\203o\203@\203v\203A"
    "\203i\203\216\203X\203S\332\267value ",
    // 255 痞毫ナname 構拿濬住定読C:\名屋綣\ヰ会纒\名ネ納\号構\data 、タいらﾌｵｹｨウンョォﾌﾚfile
    "255 \341|\237|\203iname \215\134\235\134\340\134\217Z\222\350\223\307C:\134\226\274\211\256"
    "\343[\134\203\220\211\357\343\225\134\226\274\203l\224[\134\215\206\215\134\134data \201A\203^"
    "\202\242\202\347\314\265\271\250\203E\203\223\203\207\203H\314\332file ",
    // ・ﾒｳｬﾞ倒桍旨閖10 培閖烟ーok ゼ躰閏彈ドC:\入表\ヵ票\謨\file.txt ng 設続力id
    "\201E\322\263\254\336\223|\236|\216|\350|10 \224|\350|\340|\201[ok \203[\347[\211[\234[\203hC:"
    "\134\223\374\225\134\134\203\225\225[\134\346\225\134file.txt ng \220\335\221\261\227\315id ",
};
const char* const utf8_lines[] = {
    "ok ぞソソジモピビネ喀軆Ы構媾ー、藜弓翻めでぶ綣歇充杣バァプアナヮスゴﾚｷvalue ",
    "255 痞毫ナname 構拿濬住定読C:\\名屋綣\\ヰ会纒\\名ネ納\\号構\\data 、タいらﾌｵｹｨウンョォﾌﾚfile ",
    "・ﾒｳｬﾞ倒桍旨閖10 培閖烟ーok ゼ躰閏彈ドC:\\入表\\ヵ票\\謨\\file.txt ng 設続力id ",
};

enum SubjectSet { LOG_LINES, LONG_LINE, SJIS_LINES, UTF8_LINES };

// The subjects of one set, built once. The long line repeats the log lines, joined by ", ", to
// about 20 KB: the size of the corpus's long lines, where a pattern's cost per byte shows.
const std::vector<std::string>& subjects(SubjectSet set) {
  static const std::vector<std::string> sets[] = {
      {std::begin(log_lines), std::end(log_lines)},
      [] {
        std::string line;
        while (line.size() < 20000) {
          for (const char* text : log_lines) line.append(text).append(", ");
        }
        return std::vector<std::string>{line};
      }(),
      {std::begin(sjis_lines), std::end(sjis_lines)},
      {std::begin(utf8_lines), std::end(utf8_lines)},
  };
  return sets[set];
}

struct RegexCase {
  const char* name;
  const char* pattern;  // bytes in the case's character set
  int cflags;
  CtypeKind ctype;
  SubjectSet subjects;
  std::size_t nmatch;  // registers asked for: 0 as for an address, 10 as for s
  bool all_matches;    // search on from the end of each match, as s///g does
};

const RegexCase regex_cases[] = {
    // The editor's default character set is SJIS; ASCII log text is the same in it.
    {"literal_x_g", "x", 0, SJIS, LOG_LINES, 10, true},
    {"literal_connection_g", "connection", 0, SJIS, LOG_LINES, 10, true},
    {"digits_g", "[0-9][0-9]*", 0, SJIS, LOG_LINES, 10, true},
    {"error_icase_g", "error", REG_ICASE, SJIS, LOG_LINES, 10, true},
    {"swap_words", "\\([a-z]*\\) \\([a-z]*\\)", 0, SJIS, LOG_LINES, 10, false},
    {"swap_comma", "^\\(.*\\),\\(.*\\)$", 0, SJIS, LOG_LINES, 10, false},
    {"alternation_g", "in|index", REG_EXTENDED, SJIS, LOG_LINES, 10, true},
    {"address_error_timeout", "ERROR.*timeout", 0, SJIS, LOG_LINES, 0, false},
    {"address_warn", "WARN", 0, SJIS, LOG_LINES, 0, false},
    // One line of about 20 KB.
    {"long_digits_g", "[0-9][0-9]*", 0, SJIS, LONG_LINE, 10, true},
    {"long_swap_comma", "^\\(.*\\),\\(.*\\)$", 0, SJIS, LONG_LINE, 10, false},
    {"long_address_error_timeout", "ERROR.*timeout", 0, SJIS, LONG_LINE, 0, false},
    // Multi-byte text: a literal whose second byte is '\\' (表 is 95 5C in Shift_JIS), and the
    // first 30 characters of a line.
    {"sjis_literal_g", "\225\134", 0, SJIS, SJIS_LINES, 10, true},
    {"sjis_first_30", "^\\(..............................\\).*", 0, SJIS, SJIS_LINES, 10, false},
    {"utf8_literal_g", "表", 0, UTF8, UTF8_LINES, 10, true},
    {"utf8_first_30", "^\\(..............................\\).*", 0, UTF8, UTF8_LINES, 10, false},
};

// Runs one case: every iteration searches every subject of its set. Reports the bytes searched
// and the matches found per pass, and fails the case when it finds none (its subjects would then
// not exercise the pattern).
void run_case(benchmark::State& state, const RegexCase* c) {
  ctype_select(c->ctype);
  PatternBuffer re;
  int rc = regcomp(&re, c->pattern, c->cflags);
  if (rc != REG_SUCCESS) {
    char message[100];
    regerror(rc, &re, message, sizeof message);
    regfree(&re);
    state.SkipWithError(message);
    return;
  }
  const std::vector<std::string>& lines = subjects(c->subjects);
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  regmatch_t regs[10];
  std::size_t matches = 0;
  bool failed = false;
  for (auto _ : state) {
    matches = 0;
    for (const std::string& line : lines) {
      if (!c->all_matches) {
        rc = regexec(&re, line.c_str(), c->nmatch, c->nmatch > 0 ? regs : nullptr, 0);
        if (rc == REG_SUCCESS) ++matches;
        failed = failed || (rc != REG_SUCCESS && rc != REG_NOMATCH);
        continue;
      }
      // The patterns searched to the end never match the empty string, so every match moves
      // the start on; an empty match would mean a broken search and ends the case.
      std::size_t start = 0;
      while ((rc = regexec_at(&re, line.data(), line.size(), start, c->nmatch, regs, 0)) ==
             REG_SUCCESS) {
        ++matches;
        if (regs[0].rm_eo <= regs[0].rm_so) {
          failed = true;
          break;
        }
        start = static_cast<std::size_t>(regs[0].rm_eo);
      }
      failed = failed || (rc != REG_SUCCESS && rc != REG_NOMATCH);
    }
    benchmark::DoNotOptimize(matches);
  }
  regfree(&re);
  if (failed) {
    state.SkipWithError("regexec reported an error or an empty match");
    return;
  }
  if (matches == 0) {
    state.SkipWithError("no match in the subjects");
    return;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["matches"] = static_cast<double>(matches);
}

}  // namespace
}  // namespace varn

int main(int argc, char** argv) {
  for (const varn::RegexCase& c : varn::regex_cases) {
    benchmark::RegisterBenchmark(c.name, varn::run_case, &c);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
