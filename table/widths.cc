// Column widths of a render pass: measuring the sections and fixed widths. The rules that
// narrow columns (Widths.Global, WithFitWidth) run later, in fit.cc, once merged spans are
// known.
#include <algorithm>

#include "base/internal/byte_scan.h"
#include "table/internal/context.h"
#include "table/internal/prepare.h"
#include "table/internal/settings.h"
#include "table/internal/widths.h"
#include "table/table.h"
#include "table/width/cell_width.h"

namespace quorvane::table {

namespace {

// Left plus right padding width of each of the first `n` columns.
std::vector<int> PaddingWidths(const CellPadding& padding, size_t n) {
  std::vector<int> sums(n);
  for (size_t i = 0; i < n; ++i) {
    const Padding& p = padding.For(i);
    sums[i] = width::CellWidth(p.Left) + width::CellWidth(p.Right);
  }
  return sums;
}

// The widest line of a cell that may hold line feeds.
int ContentWidth(std::string_view cell) {
  if (IsPrintableAscii(cell)) return static_cast<int>(cell.size());
  if (cell.find('\n') == std::string_view::npos) return width::CellWidth(cell);
  int widest = 0;
  for (size_t start = 0;;) {
    const size_t nl = cell.find('\n', start);
    const std::string_view line =
        cell.substr(start, nl == std::string_view::npos ? nl : nl - start);
    widest = std::max(widest, width::CellWidth(line));
    if (nl == std::string_view::npos) return widest;
    start = nl + 1;
  }
}

// Raises `widths` (one entry per cell at least) by the cells of one line, each measured by
// `measure`.
template <typename Measure>
void RaiseWidths(std::span<const std::string_view> cells, std::vector<int>& widths,
                 const std::vector<int>& padSums, Measure measure) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const int total = std::max(1, padSums[i] + measure(cells[i]));
    if (widths[i] < total) widths[i] = total;
  }
}

// The width of a prepared line's cell: preparing split the cells at their line feeds.
int LineWidth(std::string_view cell) { return width::CellWidth(cell); }

// Raises the table's map by widths measured into a plain vector (0: not measured).
void RaiseMap(render::ColumnMap<int>& map, const std::vector<int>& widths) {
  for (size_t i = 0; i < widths.size(); ++i) {
    if (widths[i] == 0) continue;
    int& w = map.Slot(static_cast<int>(i));
    if (w < widths[i]) w = widths[i];
  }
}

}  // namespace

namespace internal {

void UpdateWidths(std::span<const std::string_view> cells, render::ColumnMap<int>& widths,
                  const CellPadding& padding) {
  std::vector<int> measured(cells.size());
  RaiseWidths(cells, measured, PaddingWidths(padding, cells.size()), ContentWidth);
  RaiseMap(widths, measured);
}

std::pair<std::vector<bool>, int> EmptyColumns(const renderContext& ctx) {
  const int numCols = ctx.numCols;
  const Config& config = ctx.settings->config;
  std::vector<bool> empty(static_cast<size_t>(numCols), true);
  if (IsOff(config.Behavior.AutoHide)) {
    std::fill(empty.begin(), empty.end(), false);
    return {std::move(empty), numCols};
  }
  int visible = 0;
  for (const LineMatrix& m : ctx.rowLines) {
    for (int k = 0; k < m.numLines && visible < numCols; ++k) {
      const auto line = m.Line(ctx.pool, k);
      for (size_t c = 0; c < line.size() && c < empty.size(); ++c) {
        if (empty[c] && !Trimmed(config, line[c]).empty()) {
          empty[c] = false;
          ++visible;
        }
      }
    }
    if (visible == numCols) break;  // nothing left to learn
  }
  return {std::move(empty), visible};
}

void MeasureWidths(renderContext& ctx, render::ColumnMap<int>& headerWidths,
                   render::ColumnMap<int>& rowWidths, render::ColumnMap<int>& footerWidths) {
  const int n = ctx.numCols;
  const Config& cfg = ctx.settings->config;
  // Each section is measured into a plain vector, then raises the table's map once.
  auto measure = [&](const LineMatrix& m, std::vector<int>& widths, const CellPadding& pad,
                     std::vector<int>& padSums) {
    if (padSums.size() < static_cast<size_t>(m.numCells)) {
      padSums = PaddingWidths(pad, static_cast<size_t>(m.numCells));
      widths.resize(padSums.size());
    }
    for (int k = 0; k < m.numLines; ++k) {
      RaiseWidths(m.Line(ctx.pool, k), widths, padSums, LineWidth);
    }
  };
  std::vector<int> pads, measured;
  measure(ctx.headerLines, measured, cfg.Header.Padding, pads);
  RaiseMap(headerWidths, measured);
  pads.clear();
  measured.clear();
  for (const LineMatrix& m : ctx.rowLines) measure(m, measured, cfg.Row.Padding, pads);
  RaiseMap(rowWidths, measured);
  pads.clear();
  measured.clear();
  measure(ctx.footerLines, measured, cfg.Footer.Padding, pads);
  RaiseMap(footerWidths, measured);

  std::vector<int> natural(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    const auto fixed = cfg.Widths.PerColumn.find(j);
    if (fixed != cfg.Widths.PerColumn.end() && fixed->second >= 0) {
      natural[static_cast<size_t>(j)] = fixed->second;  // even 0, whatever the content
      continue;
    }
    const int w = std::max({headerWidths.Get(j), rowWidths.Get(j), footerWidths.Get(j)});
    natural[static_cast<size_t>(j)] = w == 0 ? 1 : w;
  }

  ctx.widths.Clear();
  for (int j = 0; j < n; ++j) ctx.widths.Set(j, natural[static_cast<size_t>(j)]);
}

}  // namespace internal

}  // namespace quorvane::table
