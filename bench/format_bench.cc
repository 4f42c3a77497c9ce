// The output formats against the drawn table, on the same 10^5-row quotation-style table (seven
// columns: Chinese names, codes, four rates, a date-time), each written through an FdWriter to
// /dev/null, so that all pay the same system calls.
//
// Reported: rows per second (items_per_second) per format; BM_Ratios, last, gives each format's
// rate as a ratio to the drawn table's (CPU time, best of the runs), which
// tools/run-benchmarks.sh prints beside its goal: CSV at least as fast as the drawn table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "table/render/writer.h"
#include "table/table.h"

namespace quorvane::table {
namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr int kRows = 100000;

Rows QuotationRows(int n) {
  const char* names[] = {"美元", "欧元", "日元", "港币", "英镑", "澳大利亚元"};
  const char* codes[] = {"USD", "EUR", "JPY", "HKD", "GBP", "AUD"};
  Rows rows;
  rows.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int k = i % 6;
    const std::string rate = std::to_string(100 + i % 900) + "." + std::to_string(10 + i % 90);
    rows.push_back({names[k], codes[k], rate, rate, rate, rate, "2024-05-17 10:30:00"});
  }
  return rows;
}

const Rows& TheRows() {
  static const Rows rows = QuotationRows(kRows);
  return rows;
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::map<std::string, double>& RowRates() {
  static std::map<std::string, double> r;
  return r;
}

struct Named {
  const char* name;
  Format format;
};
const Named kFormats[] = {{"text", Format::kText}, {"markdown", Format::kMarkdown},
                          {"csv", Format::kCSV},   {"tsv", Format::kTSV},
                          {"html", Format::kHTML}, {"latex", Format::kLaTeX}};

// One table built and written per iteration: the rows are appended as a caller would.
void BM_Format(benchmark::State& state) {
  const Named& f = kFormats[state.range(0)];
  state.SetLabel(f.name);
  const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const Rows& rows = TheRows();
  for (auto _ : state) {
    const double start = CpuSeconds();
    auto t = NewTable(std::make_shared<render::FdWriter>(fd), WithFormat(f.format));
    t->Header({"币种", "缩写", "现汇买入价", "现钞买入价", "现汇卖出价", "现钞卖出价", "发布时间"});
    for (const auto& row : rows) (void)t->Append(row);
    if (!t->Render().ok()) state.SkipWithError("render failed");
    const double elapsed = CpuSeconds() - start;
    double& best = RowRates()[f.name];
    best = std::max(best, kRows / elapsed);
  }
  close(fd);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Format)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Each format's rows per second over the drawn table's.
void BM_Ratios(benchmark::State& state) {
  for (auto _ : state) {
  }
  const double text = RowRates()["text"];
  for (const Named& f : kFormats) {
    if (f.format == Format::kText || text <= 0) continue;
    state.counters[std::string(f.name) + "/text"] = RowRates()[f.name] / text;
  }
}
BENCHMARK(BM_Ratios)->Iterations(1);

}  // namespace
}  // namespace quorvane::table
