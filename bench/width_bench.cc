// Display width measurement against utf8proc and glibc's wcswidth, on the same strings in the
// same run. The last benchmark, Ratios, reports each comparison as a ratio of throughputs.
//
// Corpora of short strings (5 to 40 characters): Chinese, ASCII, Latin-1 and emoji, a quarter
// each ("mixed"); ASCII alone; and mixed strings of exactly 20 characters. The comparisons of
// the measuring code use 1,000 strings that stay in cache, so they time code rather than
// memory; Width uncached walks more distinct strings than its cache holds. Throughput counts
// the UTF-8 bytes measured. wcswidth needs wide characters: its main loop converts each string
// with mbstowcs first, as a caller holding UTF-8 must; a second loop times it alone.
// The core's widths are checked against a count one code point at a time before it is timed.
#include <benchmark/benchmark.h>
#include <utf8proc.h>

#include <time.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "table/width/internal/measure_width.h"
#include "table/width/internal/width_cache.h"
#include "table/width/width.h"

namespace quorvane::table::width {
namespace {

enum class Kind { kMixed, kAscii, kMixed20 };

struct Corpus {
  std::vector<std::string> utf8;
  std::vector<std::wstring> wide;
  int64_t bytes = 0;
};

char32_t RandomRune(std::mt19937& rng, int script) {
  auto in = [&](char32_t lo, char32_t hi) {
    return std::uniform_int_distribution<char32_t>(lo, hi)(rng);
  };
  switch (script) {
    case 0:
      return in(0x4E00, 0x9FA5);  // Han
    case 1:
      return in(0x20, 0x7E);
    case 2:
      return in(0, 1) ? in(0xC0, 0xFF) : in(0x61, 0x7A);  // accented and plain letters
    default:
      return in(0, 3) ? in(0x1F600, 0x1F64F) : U' ';  // emoji with some spaces
  }
}

Corpus MakeCorpus(Kind kind, int count) {
  std::mt19937 rng(20240501 + static_cast<int>(kind));
  Corpus c;
  for (int i = 0; i < count; ++i) {
    const int script = kind == Kind::kAscii ? 1 : i % 4;
    const int length = kind == Kind::kMixed20 ? 20 : std::uniform_int_distribution<int>(5, 40)(rng);
    std::string s;
    std::wstring w;
    for (int j = 0; j < length; ++j) {
      const char32_t r = RandomRune(rng, script);
      AppendUtf8(s, r);
      w.push_back(static_cast<wchar_t>(r));
    }
    c.bytes += static_cast<int64_t>(s.size());
    c.utf8.push_back(std::move(s));
    c.wide.push_back(std::move(w));
  }
  return c;
}

// More distinct strings than the cache holds, taken in order: every lookup misses. (Five or
// more random characters make a repeated string vanishingly rare.)
constexpr int kDistinct = 3 * internal::kWidthCacheSize;
constexpr int kWarm = 1000;

const Corpus& Get(Kind kind, int count) {
  static std::map<std::pair<Kind, int>, Corpus> corpora;
  auto it = corpora.find({kind, count});
  if (it == corpora.end())
    it = corpora.emplace(std::pair{kind, count}, MakeCorpus(kind, count)).first;
  return it->second;
}

// Throughput (bytes per second) of each benchmark's best run, for Ratios.
std::map<std::string, double>& Throughputs() {
  static std::map<std::string, double> t;
  return t;
}

// This thread's CPU time: the machine is shared, so wall time would count others' work.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

template <typename Measure>
void Run(benchmark::State& state, const char* name, const Corpus& corpus, Measure measure) {
  int64_t sink = 0;
  const double start = CpuSeconds();
  for (auto _ : state) {
    for (size_t i = 0; i < corpus.utf8.size(); ++i) sink += measure(corpus, i);
  }
  const double elapsed = CpuSeconds() - start;
  benchmark::DoNotOptimize(sink);
  const int64_t bytes = corpus.bytes * state.iterations();
  state.SetBytesProcessed(bytes);
  // Best of the runs: on a shared machine noise only ever slows a run down.
  double& best = Throughputs()[name];
  best = std::max(best, static_cast<double>(bytes) / elapsed);
}

int Core(const Corpus& c, size_t i) { return internal::measureWidth(c.utf8[i], false, false); }
int CachedWidth(const Corpus& c, size_t i) { return Width(c.utf8[i]); }

int Utf8proc(const Corpus& c, size_t i) {
  const std::string& s = c.utf8[i];
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
  int width = 0;
  while (left > 0) {
    utf8proc_int32_t rune;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &rune);
    if (n < 1) {
      rune = 0xFFFD;
      n = 1;
    }
    width += utf8proc_charwidth(rune);
    p += n;
    left -= n;
  }
  return width;
}

// UTF-8 in, width out: convert with mbstowcs, then wcswidth.
int Wcswidth(const Corpus& c, size_t i) {
  static thread_local std::wstring buffer;
  const std::string& s = c.utf8[i];
  buffer.resize(s.size() + 1);
  const size_t n = std::mbstowcs(buffer.data(), s.c_str(), buffer.size());
  return n == static_cast<size_t>(-1) ? -1 : wcswidth(buffer.data(), n);
}

// wcswidth alone, on strings converted beforehand (its best case).
int WcswidthOnly(const Corpus& c, size_t i) { return wcswidth(c.wide[i].data(), c.wide[i].size()); }

void SetUpLocale() {
  static const bool done = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  (void)done;
}

// Each string's width, one code point at a time through the decoder: a fast core that counts
// wrongly must not be timed as a win.
int PerCodePoint(const std::string& s) {
  int width = 0;
  for (size_t pos = 0; pos < s.size();) {
    const DecodedRune d = DecodeRune(s, pos);
    width += internal::codePointWidth(d.rune, false, false);
    pos += static_cast<size_t>(d.size);
  }
  return width;
}

template <typename Measure>
void RunExact(benchmark::State& state, const char* name, const Corpus& corpus, Measure measure) {
  for (size_t i = 0; i < corpus.utf8.size(); ++i) {
    if (measure(corpus, i) != PerCodePoint(corpus.utf8[i])) {
      state.SkipWithError("the core's width differs from the per-code-point width");
      return;
    }
  }
  Run(state, name, corpus, measure);
}

// The measuring code itself, on strings that stay in the processor's caches.
void BM_Core_Mixed(benchmark::State& s) { RunExact(s, "core", Get(Kind::kMixed, kWarm), Core); }
void BM_Utf8proc_Mixed(benchmark::State& s) {
  Run(s, "utf8proc", Get(Kind::kMixed, kWarm), Utf8proc);
}
void BM_Wcswidth_Mixed(benchmark::State& s) {
  SetUpLocale();
  Run(s, "wcswidth", Get(Kind::kMixed, kWarm), Wcswidth);
}
void BM_WcswidthOnly_Mixed(benchmark::State& s) {
  SetUpLocale();
  Run(s, "wcswidth_only", Get(Kind::kMixed, kWarm), WcswidthOnly);
}
void BM_Core_Ascii(benchmark::State& s) {
  RunExact(s, "core_ascii", Get(Kind::kAscii, kWarm), Core);
}

// Width through its cache: distinct strings always miss, the same 1,000 always hit.
void BM_Width_Uncached(benchmark::State& s) {
  Run(s, "width_uncached", Get(Kind::kMixed, kDistinct), CachedWidth);
}
void BM_Utf8proc_Distinct(benchmark::State& s) {
  Run(s, "utf8proc_distinct", Get(Kind::kMixed, kDistinct), Utf8proc);
}
void BM_Width_Warm(benchmark::State& s) {
  Run(s, "width_warm", Get(Kind::kMixed, kWarm), CachedWidth);
}
void BM_Width_Warm20(benchmark::State& s) {
  Run(s, "width_warm20", Get(Kind::kMixed20, kWarm), CachedWidth);
}
void BM_Utf8proc_20(benchmark::State& s) {
  Run(s, "utf8proc_20", Get(Kind::kMixed20, kWarm), Utf8proc);
}

// Each ratio is the first throughput over the second; the goals in the comments, which
// tools/run-benchmarks.sh prints beside the figures.
void BM_Ratios(benchmark::State& state) {
  for (auto _ : state) {
  }
  auto& t = Throughputs();
  auto ratio = [&](const char* a, const char* b) {
    return t.count(a) && t.count(b) && t[b] > 0 ? t[a] / t[b] : 0.0;
  };
  state.counters["core/utf8proc"] = ratio("core", "utf8proc");  // >= 3.5
  state.counters["core/wcswidth"] = ratio("core", "wcswidth");  // >= 2
  state.counters["core/wcswidth_only"] = ratio("core", "wcswidth_only");
  state.counters["ascii_GB/s"] = t.count("core_ascii") ? t["core_ascii"] / 1e9 : 0;  // >= 1.6
  state.counters["warm20/utf8proc20"] = ratio("width_warm20", "utf8proc_20");        // >= 1
  state.counters["warm/utf8proc"] = ratio("width_warm", "utf8proc");
  state.counters["uncached/utf8proc"] = ratio("width_uncached", "utf8proc_distinct");
}

BENCHMARK(BM_Core_Mixed)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Utf8proc_Mixed)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Wcswidth_Mixed)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_WcswidthOnly_Mixed)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Core_Ascii)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Width_Uncached)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Utf8proc_Distinct)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Width_Warm)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Width_Warm20)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Utf8proc_20)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Ratios)->Iterations(1);

}  // namespace
}  // namespace quorvane::table::width
