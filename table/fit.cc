// Fitting a table into the width WithFitWidth asks for.
#include <algorithm>
#include <numeric>
#include <string>

#include "base/internal/byte_scan.h"
#include "table/internal/context.h"
#include "table/internal/shrink.h"
#include "table/table.h"
#include "table/width/cell_width.h"
#include "table/width/clusters.h"

namespace quorvane::table {

namespace {

// The widest character (cluster) of any cell of column `col` in `m`, at least 1.
int WidestCharacter(const LineMatrix& m, const LinePool& pool, int col, int widest) {
  if (col >= m.numCells) return widest;
  for (int k = 0; k < m.numLines; ++k) {
    const std::string_view cell = m.Line(pool, k)[static_cast<size_t>(col)];
    if (cell.empty()) continue;
    widest = std::max(widest, IsPrintableAscii(cell) ? 1 : width::WidestCluster(cell));
  }
  return widest;
}

bool StartsSpan(const render::ColumnMap<render::MergeState>& merges, int col) {
  const render::MergeState* ms = merges.Find(col);
  return ms != nullptr && ms->Horizontal.Present && ms->Horizontal.Start;
}

// The widest line of column `col` in `m` plus the padding `pad`; 0 when `m` has no such cells.
int SectionWidth(const LineMatrix& m, const LinePool& pool, int col, int pad) {
  if (col >= m.numCells || m.numLines == 0) return 0;
  int widest = 0;
  for (int k = 0; k < m.numLines; ++k) {
    widest = std::max(widest, width::CellWidth(m.Line(pool, k)[static_cast<size_t>(col)]));
  }
  return widest + pad;
}

int PadWidth(const Padding& p) { return width::CellWidth(p.Left) + width::CellWidth(p.Right); }

// What the style draws besides `visible` columns: the outer borders and the separators.
int FrameWidth(const render::Rendition& rc, int visible) {
  const int glyph = rc.Symbols ? width::CellWidth(rc.Symbols->Column()) : 0;
  int frame = 0;
  if (IsOn(rc.Borders.Left)) frame += glyph;
  if (IsOn(rc.Borders.Right)) frame += glyph;
  if (IsOn(rc.Settings.Separators.BetweenColumns)) frame += (visible - 1) * glyph;
  return frame;
}

// Column widths from `now` that add up to at most `budget`: the headers stay whole (`soft`)
// while there is room for them; below that only each column's widest character (`hard`) is kept.
std::vector<int> FitColumns(const std::vector<int>& now, const std::vector<int>& soft,
                            const std::vector<int>& hard, int budget) {
  if (std::accumulate(now.begin(), now.end(), 0) <= budget) return now;
  const bool headersFit = std::accumulate(soft.begin(), soft.end(), 0) <= budget;
  const std::vector<int>& floor = headersFit ? soft : hard;
  std::vector<int> w = internal::ShrinkWidths(headersFit ? now : soft, floor, budget);
  // The shares are rounded; take back what rounding gave too much, widest slack first.
  for (int over = std::accumulate(w.begin(), w.end(), 0) - budget; over > 0; --over) {
    size_t pick = 0;
    for (size_t i = 1; i < w.size(); ++i) {
      if (w[i] - floor[i] > w[pick] - floor[pick]) pick = i;
    }
    if (w[pick] <= floor[pick]) break;
    --w[pick];
  }
  return w;
}

// Raises the soft widths `soft` of the `visible` columns so that each title merged over a span
// keeps its width over the span's columns together, spread evenly.
void KeepSpannedTitles(const renderContext& ctx, const mergeContext& mctx,
                       const CellPadding& padding, const std::vector<int>& visible,
                       std::vector<int>& soft) {
  const int sep = FrameWidth(ctx.cfg, 2) - FrameWidth(ctx.cfg, 1);
  for (size_t i = 0; i < visible.size(); ++i) {
    const int j = visible[i];
    if (!StartsSpan(mctx.headerMerges, j)) continue;
    const int end = j + mctx.headerMerges.Find(j)->Horizontal.Span;
    size_t last = i;
    while (last + 1 < visible.size() && visible[last + 1] < end) ++last;
    const int need = SectionWidth(ctx.headerLines, ctx.pool, j,
                                  PadWidth(padding.For(static_cast<size_t>(j))));
    int have = 0;
    for (size_t k = i; k <= last; ++k) have += soft[k] + (k > i ? sep : 0);
    const int count = static_cast<int>(last - i + 1);
    for (size_t k = i; k <= last && need > have; ++k) {
      const int idx = static_cast<int>(k - i);
      soft[k] += (need - have) / count + (idx < (need - have) % count ? 1 : 0);
    }
  }
}

}  // namespace

Status Table::fitToWidth(renderContext& ctx, const mergeContext& mctx) const {
  if (!fitWidth) return OkStatus();
  const int columns = *fitWidth;
  std::vector<int> visible;
  for (int j = 0; j < ctx.numCols; ++j) {
    if (ctx.widths.row.Get(j) > 0) visible.push_back(j);
  }
  if (visible.empty()) return OkStatus();

  const int frame = FrameWidth(ctx.cfg, static_cast<int>(visible.size()));

  // Per visible column: its width now; the narrowest it can be without losing text (its widest
  // character plus the widest padding of a section drawn); and the width that keeps whole a
  // header that cannot wrap.
  const int headerWrap = config.Header.Formatting.AutoWrap;
  const bool headerFixed = headerWrap != kWrapNormal && headerWrap != kWrapBreak;
  const bool hasFooter = ctx.footerLines.numLines > 0;
  std::vector<int> now, hard, soft;
  for (int j : visible) {
    const size_t c = static_cast<size_t>(j);
    const int headerPad = PadWidth(config.Header.Padding.For(c));
    const int rowPad = PadWidth(config.Row.Padding.For(c));
    const int footerPad = hasFooter ? PadWidth(config.Footer.Padding.For(c)) : 0;
    int widest = WidestCharacter(ctx.headerLines, ctx.pool, j, 1);
    for (const LineMatrix& m : ctx.rowLines) widest = WidestCharacter(m, ctx.pool, j, widest);
    widest = WidestCharacter(ctx.footerLines, ctx.pool, j, widest);
    const int h = std::max({headerPad, rowPad, footerPad}) + widest;
    hard.push_back(h);
    // A title over a span keeps its width over the whole span, not in its first column.
    const bool spanned = StartsSpan(mctx.headerMerges, j);
    soft.push_back(headerFixed && !spanned
                       ? std::max(h, SectionWidth(ctx.headerLines, ctx.pool, j, headerPad))
                       : h);
    now.push_back(std::max(ctx.widths.row.Get(j), h));
  }
  if (headerFixed) KeepSpannedTitles(ctx, mctx, config.Header.Padding, visible, soft);

  const int narrowest = std::accumulate(hard.begin(), hard.end(), 0) + frame;
  if (columns < narrowest) {
    return Error(ErrorKind::kInvalidArgument,
                 "WithFitWidth(" + std::to_string(columns) +
                     "): the narrowest table this style can draw here is " +
                     std::to_string(narrowest) + " columns wide");
  }
  const int budget = columns - frame;
  const std::vector<int> w = FitColumns(now, soft, hard, budget);
  for (size_t i = 0; i < visible.size(); ++i) {
    ctx.widths.header.Set(visible[i], w[i]);
    ctx.widths.row.Set(visible[i], w[i]);
    ctx.widths.footer.Set(visible[i], w[i]);
  }
  return OkStatus();
}

}  // namespace quorvane::table
