// The table engine on a quotation-style table (7 columns: Chinese currency names, codes, four
// rates, a date-time), against a bare loop that only sizes and prints the same columns.
//
// Reported: rows per second (items_per_second), output bytes per second, and for the engine the
// peak heap in use during one table's life relative to the heap its stored rows take alone.
// BM_Listing sets streaming mode beside batch mode on a five-column listing.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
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

void* Counted(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) throw std::bad_alloc();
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

// The whole engine as the board drives it: header, options, rows appended, one render pass.
void RenderBoard(const Rows& rows, std::ostream& out) {
  auto t = NewWriter(std::make_shared<render::OstreamWriter>(out));
  t->Header(kTitles);
  t->Options(WithRenderer(AsciiBlueprint()), WithConfig(BoardConfig()));
  for (const auto& row : rows) (void)t->Append(row);
  (void)t->Render();
}

// The comparison: measure every column, then print the frame and the cells with plain padding.
void BareLoop(const Rows& rows, std::ostream& out) {
  std::vector<int> w(kTitles.size());
  for (size_t i = 0; i < kTitles.size(); ++i) w[i] = width::Width(kTitles[i]);
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) w[i] = std::max(w[i], width::Width(row[i]));
  }
  std::string rule = "+";
  for (int x : w) rule.append(static_cast<size_t>(x) + 2, '-').push_back('+');
  out << rule << '\n' << '|';
  for (size_t i = 0; i < kTitles.size(); ++i) {
    const int gap = w[i] - width::Width(kTitles[i]);
    out << std::string(static_cast<size_t>(1 + gap / 2), ' ') << kTitles[i]
        << std::string(static_cast<size_t>(1 + gap - gap / 2), ' ') << '|';
  }
  out << '\n' << rule << '\n';
  for (const auto& row : rows) {
    out << '|';
    for (size_t i = 0; i < row.size(); ++i) {
      out << ' ' << row[i] << std::string(static_cast<size_t>(1 + w[i] - width::Width(row[i])), ' ')
          << '|';
    }
    out << '\n';
  }
  out << rule << '\n';
}

template <void (*Draw)(const Rows&, std::ostream&)>
void BM_Table(benchmark::State& state) {
  const Rows rows = QuotationRows(static_cast<int>(state.range(0)));
  DiscardBuf buf;
  std::ostream out(&buf);
  for (auto _ : state) Draw(rows, out);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(buf.bytes);
}

void BM_Engine(benchmark::State& state) {
  BM_Table<RenderBoard>(state);

  // Peak heap of one more table's life, over what its stored rows alone take.
  const Rows rows = QuotationRows(static_cast<int>(state.range(0)));
  const long long before = gHeapInUse.load();
  {
    const Rows copy = rows;
    state.counters["rows_MB"] = (gHeapInUse.load() - before) / 1e6;
  }
  DiscardBuf buf;
  std::ostream out(&buf);
  const long long base = gHeapInUse.load();
  gHeapPeak = base;
  RenderBoard(rows, out);
  const double peak = static_cast<double>(gHeapPeak.load() - base);
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_per_rows"] = peak / 1e6 / state.counters["rows_MB"];
}

void BM_BareLoop(benchmark::State& state) { BM_Table<BareLoop>(state); }

BENCHMARK(BM_Engine)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoop)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Streaming against batch mode on a listing of five-column rows made one at a time, as a
// program reading its input would: batch mode stores every row before drawing, streaming draws
// each at once. Reported: rows per second and the peak heap of one whole table (peak_MB).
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
