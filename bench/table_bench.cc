// The table engine on a quotation-style table (7 columns: Chinese currency names, codes, four
// rates, a date-time), against a hand-written loop that does the same job the plain way: it
// measures every cell with glibc's wcswidth (after mbstowcs, as a caller holding UTF-8 must),
// then draws the same ASCII frame into a 64 KiB buffer that goes to /dev/null with write(2).
// The engine writes through its FdWriter to /dev/null as well, so both pay the same system
// calls.
//
// Reported: rows per second (items_per_second), output bytes per second; for the engine the
// heap allocations per row and the peak heap in use during one table's life relative to the
// heap its stored rows take alone. BM_Ratios, last, gives batch and streaming as ratios to the
// hand-written loop (CPU time, best of the runs), which tools/run-benchmarks.sh prints beside
// their goals. BM_Listing sets streaming mode beside batch mode on a five-column listing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "table/render/blueprint.h"
#include "table/render/symbols.h"
#include "table/render/writer.h"
#include "table/table.h"
#include "table/width/width.h"

// Heap accounting for the peak-memory figure: every allocation of the process goes through here.
namespace {
std::atomic<long long> gHeapInUse{0};
std::atomic<long long> gHeapPeak{0};
std::atomic<long long> gAllocations{0};

void* Counted(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) throw std::bad_alloc();
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const long long now = gHeapInUse += static_cast<long long>(malloc_usable_size(p));
  long long peak = gHeapPeak.load();
  while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Uncounted(void* p) {
  if (!p) return;
  gHeapInUse -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace quorvane::table {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const std::vector<std::string> kTitles = {"币种",       "缩写",       "现汇买入价", "现钞买入价",
                                          "现汇卖出价", "现钞卖出价", "发布时间"};

struct Currency {
  const char* name;
  const char* code;
};
const Currency kCurrencies[] = {{"美元", "USD"},     {"日元", "JPY"},     {"欧元", "EUR"},
                                {"英镑", "GBP"},     {"港币", "HKD"},     {"澳大利亚元", "AUD"},
                                {"加拿大元", "CAD"}, {"新西兰元", "NZD"}, {"新加坡元", "SGD"},
                                {"瑞士法郎", "CHF"}, {"瑞典克朗", "SEK"}, {"丹麦克朗", "DKK"},
                                {"挪威克朗", "NOK"}, {"泰国铢", "THB"},   {"韩国元", "KRW"},
                                {"卢布", "RUB"},     {"南非兰特", "ZAR"}, {"澳门元", "MOP"}};

Rows QuotationRows(int n) {
  Rows rows;
  rows.reserve(static_cast<size_t>(n));
  char buf[64];
  for (int i = 0; i < n; ++i) {
    const Currency& c = kCurrencies[i % std::size(kCurrencies)];
    std::vector<std::string> row;
    row.reserve(7);
    row.emplace_back(c.name);
    row.emplace_back(c.code);
    const double base = 1 + (i * 7919 % 90000) / 100.0;
    for (double spread : {0.0, -0.4, 2.9, 2.9}) {
      std::snprintf(buf, sizeof buf, "%.4g", base + spread);
      row.emplace_back(buf);
    }
    std::snprintf(buf, sizeof buf, "2025-11-%02d %02d:%02d:%02d", 1 + i % 28, i % 24, i % 60,
                  (i / 60) % 60);
    row.emplace_back(buf);
    rows.push_back(std::move(row));
  }
  return rows;
}

// An ostream that throws everything away, counting the bytes.
class DiscardBuf : public std::streambuf {
 public:
  long long bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += n;
    return n;
  }
  int_type overflow(int_type c) override {
    ++bytes;
    return traits_type::not_eof(c);
  }
};

Config BoardConfig() {
  Config c;
  c.Row.Alignment.Global = "left";
  return c;
}

std::shared_ptr<render::Renderer> AsciiBlueprint() {
  render::Rendition r;
  r.Symbols = render::NewSymbols(render::kStyleAscii);
  return render::NewBlueprint(r);
}

// /dev/null, opened once: where both the engine and the hand-written loop write.
int NullFd() {
  static const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  return fd;
}

// The whole engine as the board drives it: header, options, rows appended, one render pass.
void RenderBoard(const Rows& rows) {
  auto t = NewWriter(std::make_shared<render::FdWriter>(NullFd()));
  t->Header(kTitles);
  t->Options(WithRenderer(AsciiBlueprint()), WithConfig(BoardConfig()));
  for (const auto& row : rows) t->Append(row);
  if (!t->Render().ok()) std::abort();
}

// Display width with glibc: UTF-8 to wide characters, then wcswidth.
int Wcswidth(const std::string& s) {
  static thread_local std::wstring wide;
  wide.resize(s.size() + 1);
  const size_t n = std::mbstowcs(wide.data(), s.c_str(), wide.size());
  return n == static_cast<size_t>(-1) ? -1 : wcswidth(wide.data(), n);
}

// A 64 KiB output buffer emptied into a descriptor with write(2).
class OutBuffer {
 public:
  explicit OutBuffer(int fd) : fd_(fd) {}
  ~OutBuffer() { Flush(); }
  OutBuffer(const OutBuffer&) = delete;
  OutBuffer& operator=(const OutBuffer&) = delete;

  void Put(std::string_view s) {
    if (used_ + s.size() > sizeof buf_) Flush();
    std::memcpy(buf_ + used_, s.data(), s.size());
    used_ += s.size();
  }
  void Fill(char c, size_t n) {
    if (used_ + n > sizeof buf_) Flush();
    std::memset(buf_ + used_, c, n);
    used_ += n;
  }
  void Flush() {
    for (size_t done = 0; done < used_;) {
      const ssize_t n = write(fd_, buf_ + done, used_ - done);
      if (n <= 0) std::abort();
      done += static_cast<size_t>(n);
    }
    used_ = 0;
  }

 private:
  int fd_;
  size_t used_ = 0;
  char buf_[64 * 1024];
};

// The comparison: measure every cell with wcswidth, then draw the board's frame (titles
// centred, cells left-aligned, one space of padding) through the 64 KiB buffer. Each cell is
// measured once; the widths are kept beside the rows, as a careful hand-written program would.
void HandLoop(const Rows& rows) {
  const size_t cols = kTitles.size();
  std::vector<int> w(cols);
  std::vector<int> cellWidths(rows.size() * cols);
  for (size_t i = 0; i < cols; ++i) w[i] = Wcswidth(kTitles[i]);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t i = 0; i < cols; ++i) {
      const int cw = Wcswidth(rows[r][i]);
      cellWidths[r * cols + i] = cw;
      w[i] = std::max(w[i], cw);
    }
  }
  std::string rule = "+";
  for (int x : w) rule.append(static_cast<size_t>(x) + 2, '-').push_back('+');
  rule.push_back('\n');
  static OutBuffer out(NullFd());
  out.Put(rule);
  out.Put("|");
  for (size_t i = 0; i < cols; ++i) {
    const int gap = w[i] - Wcswidth(kTitles[i]);
    out.Fill(' ', static_cast<size_t>(1 + gap / 2));
    out.Put(kTitles[i]);
    out.Fill(' ', static_cast<size_t>(1 + gap - gap / 2));
    out.Put("|");
  }
  out.Put("\n");
  out.Put(rule);
  for (size_t r = 0; r < rows.size(); ++r) {
    out.Put("|");
    for (size_t i = 0; i < cols; ++i) {
      out.Put(" ");
      out.Put(rows[r][i]);
      out.Fill(' ', static_cast<size_t>(1 + w[i] - cellWidths[r * cols + i]));
      out.Put("|");
    }
    out.Put("\n");
  }
  out.Put(rule);
  out.Flush();
}

// The engine streaming the same board: widths given up front (those the batch pass finds), so
// that every row is drawn as it is appended.
Config StreamBoardConfig(const Rows& rows) {
  Config c = BoardConfig();
  c.Stream.Enable = true;
  for (size_t i = 0; i < kTitles.size(); ++i) {
    int w = width::Width(kTitles[i]);
    for (const auto& row : rows) w = std::max(w, width::Width(row[i]));
    // Stream widths count the padding, one blank on either side, as the batch widths do.
    c.Stream.Widths.PerColumn[static_cast<int>(i)] = w + 2;
  }
  return c;
}

void StreamBoard(const Rows& rows, const Config& config) {
  auto t = NewWriter(std::make_shared<render::FdWriter>(NullFd()));
  t->Header(kTitles);
  t->Options(WithRenderer(AsciiBlueprint()), WithConfig(config));
  if (!t->Start().ok()) std::abort();
  for (const auto& row : rows) {
    if (!t->Append(row).ok()) std::abort();
  }
  if (!t->Close().ok()) std::abort();
}

// This thread's CPU time (the system calls included): the machine may be shared, so wall time
// would count others' work.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Rows per CPU second of each benchmark's best run at 10^5 rows, for BM_Ratios.
std::map<std::string, double>& RowRates() {
  static std::map<std::string, double> r;
  return r;
}
std::map<std::string, double>& AllocationsPerRow() {
  static std::map<std::string, double> a;
  return a;
}

template <typename Draw>
void Measure(benchmark::State& state, const char* name, const Rows& rows, Draw draw) {
  for (auto _ : state) {
    const long long allocations = gAllocations.load();
    const double start = CpuSeconds();
    draw();
    const double elapsed = CpuSeconds() - start;
    const double perRow =
        static_cast<double>(gAllocations.load() - allocations) / static_cast<double>(rows.size());
    state.counters["allocs_per_row"] = perRow;
    if (rows.size() == 100000) {
      double& best = RowRates()[name];
      best = std::max(best, static_cast<double>(rows.size()) / elapsed);
      AllocationsPerRow()[name] = perRow;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

void BM_Engine(benchmark::State& state) {
  const Rows rows = QuotationRows(static_cast<int>(state.range(0)));
  Measure(state, "batch", rows, [&] { RenderBoard(rows); });

  // Peak heap of one more table's life, over what its stored rows alone take.
  const long long before = gHeapInUse.load();
  {
    const Rows copy = rows;
    state.counters["rows_MB"] = (gHeapInUse.load() - before) / 1e6;
  }
  const long long base = gHeapInUse.load();
  gHeapPeak = base;
  RenderBoard(rows);
  const double peak = static_cast<double>(gHeapPeak.load() - base);
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_per_rows"] = peak / 1e6 / state.counters["rows_MB"];
}

void BM_EngineStreaming(benchmark::State& state) {
  const Rows rows = QuotationRows(static_cast<int>(state.range(0)));
  const Config config = StreamBoardConfig(rows);
  Measure(state, "streaming", rows, [&] { StreamBoard(rows, config); });
}

void BM_HandLoop(benchmark::State& state) {
  static const bool locale = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  if (!locale) std::abort();
  const Rows rows = QuotationRows(static_cast<int>(state.range(0)));
  Measure(state, "hand", rows, [&] { HandLoop(rows); });
}

// Alternately, so that a change in the machine's load falls on all three alike.
BENCHMARK(BM_HandLoop)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStreaming)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandLoop)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStreaming)->Arg(100000)->Unit(benchmark::kMillisecond);

// The engine as it was at commit 258c9cc, measured with this benchmark on a shared 2-core
// machine (load average 10 to 14): rows per CPU second over the hand-written loop's, the middle
// of the range of runs (batch 0.48 to 0.62, streaming 0.05 to 0.06). Ratios to the hand-written
// loop of one run, divided by these, compare this build with that one.
constexpr double kBatchOverHandAt258c9cc = 0.55;
constexpr double kStreamingOverHandAt258c9cc = 0.055;

// The figures at 10^5 rows: rows per CPU second over the hand-written loop's, and allocations
// per row. Goals: batch and streaming at least 1, streaming over batch at least 1, at most one
// allocation per row; and each at least as fast as at 258c9cc.
void BM_Ratios(benchmark::State& state) {
  for (auto _ : state) {
  }
  auto& r = RowRates();
  auto ratio = [&](const char* a, const char* b) {
    return r.count(a) && r.count(b) && r[b] > 0 ? r[a] / r[b] : 0.0;
  };
  state.counters["batch/hand"] = ratio("batch", "hand");
  state.counters["streaming/hand"] = ratio("streaming", "hand");
  state.counters["streaming/batch"] = ratio("streaming", "batch");
  state.counters["batch/258c9cc"] = ratio("batch", "hand") / kBatchOverHandAt258c9cc;
  state.counters["streaming/258c9cc"] = ratio("streaming", "hand") / kStreamingOverHandAt258c9cc;
  state.counters["batch_allocs/row"] = AllocationsPerRow()["batch"];
  state.counters["streaming_allocs/row"] = AllocationsPerRow()["streaming"];
}
BENCHMARK(BM_Ratios)->Iterations(1);

// Streaming against batch mode on a listing of five-column rows made one at a time, as a
// program reading its input would: batch mode stores every row before drawing, streaming draws
// each at once. Reported: rows per second and the peak heap of one whole table (peak_MB). The
// stream is given no widths, so it takes the header's and wraps most rows over several lines:
// its rate is not batch's at the same widths (that is BM_Ratios' streaming/batch), its peak
// heap is the figure to read.
std::vector<std::string> ListingRow(int i) {
  const Currency& c = kCurrencies[static_cast<size_t>(i) % std::size(kCurrencies)];
  return {std::to_string(i), c.name, c.code, std::to_string(i % 100000) + ".25",
          "2026-12-16 10:" + std::to_string(10 + i % 50)};
}

void DrawListing(int n, bool streaming, std::ostream& out) {
  Config cfg;
  cfg.Stream.Enable = streaming;
  auto t = NewTable(std::make_shared<render::OstreamWriter>(out), WithConfig(cfg));
  t->Header({"#", "currency", "code", "amount", "time"});
  if (streaming && !t->Start().ok()) std::abort();
  for (int i = 0; i < n; ++i) {
    if (!t->Append(ListingRow(i)).ok()) std::abort();
  }
  if (!(streaming ? t->Close() : t->Render()).ok()) std::abort();
}

void BM_Listing(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool streaming = state.range(1) != 0;
  DiscardBuf buf;
  std::ostream out(&buf);
  double peak = 0;
  for (auto _ : state) {
    const long long base = gHeapInUse.load();
    gHeapPeak = base;
    DrawListing(n, streaming, out);
    peak = std::max(peak, static_cast<double>(gHeapPeak.load() - base));
  }
  state.SetLabel(streaming ? "streaming" : "batch");
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["peak_MB"] = peak / 1e6;
}

BENCHMARK(BM_Listing)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvane::table
