// Drawing one 7-column content line with the Blueprint, against assembling the same bytes by
// hand (the least any renderer must do). The ratio is the renderer's overhead per line.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table/render/blueprint.h"
#include "table/render/writer.h"

namespace {

using namespace quorvane::table::render;

class NullWriter : public Writer {
 public:
  quorvane::Status Write(std::string_view data) override {
    // Lets the pointer escape, so the compiler must keep the work that filled the line even though
    // nobody reads it.
    benchmark::DoNotOptimize(data.data());
    bytes += data.size();
    return quorvane::OkStatus();
  }
  std::size_t bytes = 0;
};

const std::vector<std::string> kAscii = {"USD",    "718.45",     "715.12",  "721.33",
                                         "721.33", "2026-12-15", "10:30:00"};
// Differs from the ASCII row only in the name and the date, so a gap between the two benchmarks
// comes from those wide cells.
const std::vector<std::string> kChinese = {"美元",   "718.45",         "715.12",  "721.33",
                                           "721.33", "2026年12月15日", "10:30:00"};

Formatting rowContext(const std::vector<std::string>& cells) {
  Formatting f;
  f.Row.Position = kPositionRow;
  f.Row.Location = kLocationMiddle;
  f.Level = LevelBody;
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    // The 16 columns include the padding: "USD" takes one blank, 3 columns of text and 12 blanks,
    // just as the hand-built line lays it out.
    f.Row.Widths.Set(i, 16);
    CellContext& c = f.Row.Current.Slot(i);
    c.Data = cells[i];
    c.Align = TextAlign::kLeft;
    c.Padding.Left.assign(1, ' ');
    c.Padding.Right.assign(1, ' ');
  }
  return f;
}

void drawWithBlueprint(benchmark::State& state, const std::vector<std::string>& cells) {
  Rendition r;
  r.Symbols = NewSymbols(kStyleAscii);
  auto bp = NewBlueprint(r);
  auto out = std::make_shared<NullWriter>();
  (void)bp->Start(out);
  // The context is built and the blueprint started before the loop, which leaves only the row
  // drawing in the measured time.
  const Formatting f = rowContext(cells);
  for (auto _ : state) bp->Row(f);
  state.SetItemsProcessed(state.iterations());
}

// The same line built with no measuring at all: every cell is known to fit.
void drawByHand(benchmark::State& state, const std::vector<std::string>& cells,
                const std::vector<int>& widths) {
  auto out = std::make_shared<NullWriter>();
  // Kept outside the loop because clearing it retains the capacity, so later iterations need not
  // allocate.
  std::string line;
  for (auto _ : state) {
    line.clear();
    line += '|';
    for (std::size_t i = 0; i < cells.size(); ++i) {
      line += ' ';
      line += cells[i];
      // A width above 15 would turn negative and become a huge count in the cast, so the given
      // widths must match the cells in number and order.
      line.append(static_cast<std::size_t>(16 - 1 - widths[i]), ' ');
      line += '|';
    }
    line += '\n';
    (void)out->Write(line);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_BlueprintRowAscii(benchmark::State& s) { drawWithBlueprint(s, kAscii); }
void BM_HandRowAscii(benchmark::State& s) { drawByHand(s, kAscii, {3, 6, 6, 6, 6, 10, 8}); }
void BM_BlueprintRowChinese(benchmark::State& s) { drawWithBlueprint(s, kChinese); }
// Widths are display columns, not bytes: "美元" is 6 bytes but 4 columns, and the date is 17 bytes
// but 14 columns.
void BM_HandRowChinese(benchmark::State& s) { drawByHand(s, kChinese, {4, 6, 6, 6, 6, 14, 8}); }

void BM_BlueprintBorderLine(benchmark::State& state) {
  Rendition r;
  r.Symbols = NewSymbols(kStyleAscii);
  auto bp = NewBlueprint(r);
  (void)bp->Start(std::make_shared<NullWriter>());
  // The row context is reused for its seven column widths; location and level then turn it into a
  // footer-end border. No hand-written loop stands beside this one, so its rate has no ratio.
  Formatting f = rowContext(kAscii);
  f.Row.Location = kLocationEnd;
  f.Level = LevelFooter;
  for (auto _ : state) bp->Line(f);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BlueprintRowAscii);
BENCHMARK(BM_HandRowAscii);
BENCHMARK(BM_BlueprintRowChinese);
BENCHMARK(BM_HandRowChinese);
BENCHMARK(BM_BlueprintBorderLine);

}  // namespace
