// The width rules that narrow columns: Widths.Global and WithFitWidth. Both run on the widths
// measured from the prepared lines (natural and fixed widths, merged spans widened), and both
// keep every column at least as wide as its widest character plus its padding, so that what
// they decide is what is drawn.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/internal/byte_scan.h"
#include "table/internal/context.h"
#include "table/internal/fit.h"
#include "table/internal/prepare.h"
#include "table/internal/settings.h"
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

// Raises every width of `w` to its floor and takes back what that adds beyond `budget` from
// the columns with the most room above their floors, so that no column is narrower than one
// of its characters and the total keeps the budget wherever the floors allow it.
void KeepFloors(std::vector<int>& w, const std::vector<int>& floor, int budget) {
  for (size_t i = 0; i < w.size(); ++i) w[i] = std::max(w[i], floor[i]);
  for (int over = std::accumulate(w.begin(), w.end(), 0) - budget; over > 0; --over) {
    size_t pick = 0;
    for (size_t i = 1; i < w.size(); ++i) {
      if (w[i] - floor[i] > w[pick] - floor[pick]) pick = i;
    }
    if (w[pick] <= floor[pick]) break;
    --w[pick];
  }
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
  KeepFloors(w, floor, budget);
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

namespace {

// What the width rules work with, per visible column (a column of width 0 is hidden and takes
// no part): its width now; the narrowest it can be without losing text (its widest character
// plus the widest padding of a section drawn); and the width that keeps whole a header that
// cannot wrap, a title merged over a span counted over the span's columns together.
struct ColumnFloors {
  std::vector<int> visible;
  std::vector<int> now;
  std::vector<int> hard;
  std::vector<int> soft;
  // With titles merged over spans: each column's own content (a title counted over its span,
  // not in its first column), so that the title's width is not taken for its first column's
  // wish. Empty without such titles: the measured widths stand.
  std::vector<int> content;
};

bool HasHeaderSpans(const mergeContext& mctx) {
  for (int j = 0; j < mctx.headerMerges.End(); ++j) {
    if (StartsSpan(mctx.headerMerges, j)) return true;
  }
  return false;
}

bool HeaderCannotWrap(const Config& config) {
  const Wrap wrap = config.Header.Formatting.AutoWrap;
  return wrap != kWrapNormal && wrap != kWrapBreak;
}

ColumnFloors FloorsOf(const renderContext& ctx, const mergeContext& mctx, const Config& config) {
  ColumnFloors f;
  for (int j = 0; j < ctx.numCols; ++j) {
    if (ctx.widths.Get(j) > 0) f.visible.push_back(j);
  }
  const bool headerFixed = HeaderCannotWrap(config);
  const bool hasFooter = ctx.footerLines.numLines > 0;
  for (int j : f.visible) {
    const size_t c = static_cast<size_t>(j);
    const int headerPad = PadWidth(config.Header.Padding.For(c));
    const int rowPad = PadWidth(config.Row.Padding.For(c));
    const int footerPad = hasFooter ? PadWidth(config.Footer.Padding.For(c)) : 0;
    int widest = WidestCharacter(ctx.headerLines, ctx.pool, j, 1);
    for (const LineMatrix& m : ctx.rowLines) widest = WidestCharacter(m, ctx.pool, j, widest);
    widest = WidestCharacter(ctx.footerLines, ctx.pool, j, widest);
    const int h = std::max({headerPad, rowPad, footerPad}) + widest;
    f.hard.push_back(h);
    // A title over a span keeps its width over the whole span, not in its first column.
    const bool spanned = StartsSpan(mctx.headerMerges, j);
    f.soft.push_back(headerFixed && !spanned
                         ? std::max(h, SectionWidth(ctx.headerLines, ctx.pool, j, headerPad))
                         : h);
    f.now.push_back(std::max(ctx.widths.Get(j), h));
  }
  if (headerFixed) KeepSpannedTitles(ctx, mctx, config.Header.Padding, f.visible, f.soft);
  if (!HasHeaderSpans(mctx)) return f;
  for (size_t i = 0; i < f.visible.size(); ++i) {
    const int j = f.visible[i];
    const size_t c = static_cast<size_t>(j);
    const auto fixed = config.Widths.PerColumn.find(j);
    if (fixed != config.Widths.PerColumn.end() && fixed->second > 0) {
      f.content.push_back(std::max(fixed->second, f.hard[i]));
      continue;
    }
    int w = f.hard[i];
    if (!StartsSpan(mctx.headerMerges, j)) {
      w = std::max(w, SectionWidth(ctx.headerLines, ctx.pool, j,
                                   PadWidth(config.Header.Padding.For(c))));
    }
    const int rowPad = PadWidth(config.Row.Padding.For(c));
    for (const LineMatrix& m : ctx.rowLines) w = std::max(w, SectionWidth(m, ctx.pool, j, rowPad));
    w = std::max(w, SectionWidth(ctx.footerLines, ctx.pool, j,
                                 PadWidth(config.Footer.Padding.For(c))));
    f.content.push_back(w);
  }
  KeepSpannedTitles(ctx, mctx, config.Header.Padding, f.visible, f.content);
  return f;
}

void SetWidths(renderContext& ctx, const std::vector<int>& visible, const std::vector<int>& w) {
  for (size_t i = 0; i < visible.size(); ++i) {
    ctx.widths.Set(visible[i], w[i]);
  }
}

// Shrinks the columns to Widths.Global; a title over a span counts over the span.
void ShrinkToGlobal(renderContext& ctx, const mergeContext& mctx,
                    const render::ColumnMap<int>& headerWidths) {
  const Config& config = ctx.settings->config;
  const int global = config.Widths.Global;
  if (global <= 0) return;
  const ColumnFloors f = FloorsOf(ctx, mctx, config);
  const int n = static_cast<int>(f.visible.size());
  if (n == 0) return;
  const int sep = FrameWidth(ctx.cfg, n) - FrameWidth(ctx.cfg, 1);
  int measured = 0;
  for (int j : f.visible) measured += ctx.widths.Get(j);
  if (global >= measured + sep) return;  // a table that keeps the width is drawn as it is
  std::vector<int> natural = f.content;
  if (natural.empty()) {
    for (int j : f.visible) natural.push_back(ctx.widths.Get(j));
  }

  const int target = internal::ShrinkTarget(global, sep, n);
  // A header that cannot wrap keeps its full width; a title over a span counts over the span.
  std::vector<int> minimums(static_cast<size_t>(n), 1);
  if (HeaderCannotWrap(config) && ctx.headerLines.numLines > 0) {
    for (size_t i = 0; i < f.visible.size(); ++i) {
      const int j = f.visible[i];
      if (!StartsSpan(mctx.headerMerges, j)) minimums[i] = std::max(1, headerWidths.Get(j));
    }
    KeepSpannedTitles(ctx, mctx, config.Header.Padding, f.visible, minimums);
  }
  std::vector<int> w = internal::ShrinkWidths(natural, minimums, target);
  KeepFloors(w, f.hard, target);
  SetWidths(ctx, f.visible, w);
}

// Narrows the columns so that the drawn table fits WithFitWidth's width.
// A title over a horizontal span is kept whole over the span's columns together.
Status FitToWidth(renderContext& ctx, const mergeContext& mctx) {
  const std::optional<int>& fitWidth = ctx.settings->fitWidth;
  if (!fitWidth) return OkStatus();
  const int columns = *fitWidth;
  const ColumnFloors f = FloorsOf(ctx, mctx, ctx.settings->config);
  if (f.visible.empty()) return OkStatus();

  const int frame = FrameWidth(ctx.cfg, static_cast<int>(f.visible.size()));
  const int narrowest = std::accumulate(f.hard.begin(), f.hard.end(), 0) + frame;
  if (columns < narrowest) {
    return Error(ErrorKind::kInvalidArgument,
                 "WithFitWidth(" + std::to_string(columns) +
                     "): the narrowest table this style can draw here is " +
                     std::to_string(narrowest) + " columns wide");
  }
  // A table that fits already is drawn as it is.
  if (std::accumulate(f.now.begin(), f.now.end(), 0) <= columns - frame) return OkStatus();
  const std::vector<int>& now = f.content.empty() ? f.now : f.content;
  SetWidths(ctx, f.visible, FitColumns(now, f.soft, f.hard, columns - frame));
  return OkStatus();
}

// The widest paragraph of `text`: its width on one line, a line per line feed.
int NaturalWidth(std::string_view text) {
  int widest = 0;
  for (size_t start = 0; start <= text.size();) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    widest = std::max(widest, width::CellWidth(text.substr(start, nl - start)));
    start = nl + 1;
  }
  return widest;
}

// Whether cell `col` starts a horizontal span and draws its text there: a cell that continues
// a span from the row above is blank.
bool DrawsSpan(const render::ColumnMap<render::MergeState>& merges, int col) {
  const render::MergeState* ms = merges.Find(col);
  if (ms == nullptr || !ms->Horizontal.Present || !ms->Horizontal.Start ||
      ms->Horizontal.Span < 2) {
    return false;
  }
  return !(ms->Vertical.Present && !ms->Vertical.Start) &&
         !(ms->Hierarchical.Present && !ms->Hierarchical.Start);
}

// One section's spans and what their first cells were given as: the text and content limit of
// each cell, and the section's padding.
struct GivenSpans {
  const render::ColumnMap<render::MergeState>& merges;
  std::span<const std::string_view> text;
  std::span<const int> limit;
  const CellPadding& padding;
};

// Widens the visible columns under each span of `s` whose first cell has a content limit of its
// own column, evenly, until the span holds the cell's text on one line or reaches the limits of
// all its columns together (each column's limit with its padding, and the separators between).
void WidenSpans(renderContext& ctx, const GivenSpans& s) {
  const int sep = FrameWidth(ctx.cfg, 2) - FrameWidth(ctx.cfg, 1);
  for (int col = 0; col < ctx.numCols && static_cast<size_t>(col) < s.text.size(); ++col) {
    const size_t c = static_cast<size_t>(col);
    if (!DrawsSpan(s.merges, col) || c >= s.limit.size() || s.limit[c] < 1) continue;
    const int last = std::min(ctx.numCols, col + s.merges.Find(col)->Horizontal.Span) - 1;
    std::vector<int> visible;
    int64_t have = 0;
    int64_t cap = 0;
    bool bounded = true;  // a column without a limit of its own bounds nothing
    for (int j = col; j <= last; ++j) {
      if (ctx.widths.Get(j) < 1) continue;
      const size_t k = static_cast<size_t>(j);
      const int limit = k < s.limit.size() ? s.limit[k] : 0;
      const int between = visible.empty() ? 0 : sep;
      bounded = bounded && limit > 0;
      cap += int64_t{limit} + PadWidth(s.padding.For(k)) + between;
      have += ctx.widths.Get(j) + between;
      visible.push_back(j);
    }
    if (visible.empty()) continue;
    const int64_t text = int64_t{NaturalWidth(s.text[c])} + PadWidth(s.padding.For(c));
    const int missing = static_cast<int>((bounded ? std::min(cap, text) : text) - have);
    const int count = static_cast<int>(visible.size());
    for (int i = 0; i < count && missing > 0; ++i) {
      const int j = visible[static_cast<size_t>(i)];
      ctx.widths.Set(j, ctx.widths.Get(j) + missing / count + (i < missing % count ? 1 : 0));
    }
  }
}

// Under the rules that cut each cell to a content limit of its column (no Widths.Global or
// Widths.PerColumn, which fix the widths themselves), a span's first cell was cut to its own
// column's limit before the span was known: its columns are widened to what it needs within the
// limits of all of them, and the refitting lays it out over them (internal::RefitLines).
void WidenSpansToTheirLimits(renderContext& ctx, const mergeContext& mctx,
                             const internal::GivenTexts& given) {
  const Config& config = ctx.settings->config;
  if (config.Widths.Global > 0 || !config.Widths.PerColumn.empty()) return;
  const auto fixed = [&](const internal::GivenCells* cells,
                         const render::ColumnMap<render::MergeState>& m,
                         const CellConfig& section) {
    if (cells == nullptr) return;
    const std::vector<std::string_view> text(cells->cells.begin(), cells->cells.end());
    WidenSpans(ctx, {m, text, cells->limit, section.Padding});
  };
  fixed(given.header, mctx.headerMerges, config.Header);
  fixed(given.footer, mctx.footerMerges, config.Footer);
  if (given.rows == nullptr) return;
  internal::SectionPlan plan;
  std::vector<std::string_view> text;
  for (size_t r = 0; r < mctx.rowMerges.size() && r < given.rows->size(); ++r) {
    const auto cells = (*given.rows)[r];
    text.clear();
    for (std::string_view cell : cells) text.push_back(internal::Trimmed(config, cell));
    const int n = static_cast<int>(cells.size());
    if (plan.numCells != n) plan = internal::PlanSection(config, config.Row, n);
    WidenSpans(ctx, {mctx.rowMerges[r], text, plan.limit, config.Row.Padding});
  }
}

}  // namespace

namespace internal {

Status SolveWidths(renderContext& ctx, const mergeContext& mctx,
                   const render::ColumnMap<int>& headerWidths, const GivenTexts& given) {
  WidenSpansToTheirLimits(ctx, mctx, given);
  ShrinkToGlobal(ctx, mctx, headerWidths);
  return FitToWidth(ctx, mctx);
}

int CaptionBlockWidth(const Caption& c, int drawnWidth) {
  const int block = c.Width > 0 ? std::min(c.Width, drawnWidth) : drawnWidth;
  // A character wider than the block widens it, as it widens a column. A tab is laid out as
  // spaces, each a column wide.
  std::string text = c.Text;
  std::replace(text.begin(), text.end(), '\t', ' ');
  return std::max(block, std::min(width::WidestCluster(text), drawnWidth));
}

}  // namespace internal

}  // namespace quorvane::table
