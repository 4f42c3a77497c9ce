// Cell merging: which cells of a pass join their neighbours, and the widths their spans need.
//
// Spans join neighbours given the same text, found before the widths are measured. A cell that
// continues a span is blanked in the pass's pool, so it neither draws text nor widens its
// column; the renderer learns the spans from each cell's MergeState.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/internal/context.h"
#include "table/internal/merge.h"
#include "table/internal/prepare.h"
#include "table/internal/settings.h"
#include "table/internal/widths.h"
#include "table/table.h"
#include "table/width/cell_width.h"

namespace quorvane::table {

namespace {

using render::MergeState;
using render::MergeStateOption;

std::string Described(const CellConfig& section, std::string_view name) {
  if (section.Merging.Mode != kMergeNone) {
    return std::string(name) + ".Merging.Mode " +
           std::to_string(static_cast<int>(section.Merging.Mode));
  }
  return std::string(name) + ".Formatting.MergeMode " +
         std::to_string(static_cast<int>(section.Formatting.MergeMode));
}

// An unset map marks every index; a set one only those it maps to true.
bool Marked(const std::optional<Mapper<bool>>& map, int index) {
  return !map || MapperGet(*map, index);
}

std::string_view At(const LinePool& pool, const LineMatrix& m, int line, int col) {
  if (line >= m.numLines || col >= m.numCells) return {};
  return m.Line(pool, line)[static_cast<size_t>(col)];
}

// One header, row or footer as a pass compares it: its prepared lines and the texts its cells
// were given, trimmed.
struct Line {
  const LineMatrix& m;
  std::span<const std::string_view> given;
};

// Cells join when they were given the same text. A limit may cut two different texts to the
// same lines, and a title or row cell over a span is laid out again from its own text, which
// would then show for both.
bool SameCell(const LinePool& pool, const Line& a, int colA, const Line& b, int colB) {
  const auto ia = static_cast<size_t>(colA), ib = static_cast<size_t>(colB);
  if (ia < a.given.size() && ib < b.given.size()) return a.given[ia] == b.given[ib];
  const int n = std::max(a.m.numLines, b.m.numLines);
  for (int k = 0; k < n; ++k) {
    if (At(pool, a.m, k, colA) != At(pool, b.m, k, colB)) return false;
  }
  return true;
}

// Blank cells never merge: an empty cell beside another is not one cell.
bool Blank(const LinePool& pool, const LineMatrix& m, int col) {
  for (int k = 0; k < m.numLines; ++k) {
    if (At(pool, m, k, col).find_first_not_of(" \t") != std::string_view::npos) return false;
  }
  return true;
}

void BlankCell(LinePool& pool, const LineMatrix& m, int col) {
  for (int k = 0; k < m.numLines; ++k) {
    pool.cells[m.Index(k, static_cast<size_t>(col))] = {};
  }
}

// Joins equal neighbours of one header, row or footer into horizontal spans.
void FindHorizontal(const LinePool& pool, const Line& line, const CellConfig& section,
                    int rowIdx, render::ColumnMap<MergeState>& out) {
  if (!Marked(section.Merging.ByRowIndex, rowIdx)) return;
  const auto& columns = section.Merging.ByColumnIndex;
  const LineMatrix& m = line.m;
  for (int c = 0; c < m.numCells; ++c) {
    if (!Marked(columns, c) || Blank(pool, m, c)) continue;
    int e = c;
    while (e + 1 < m.numCells && Marked(columns, e + 1) && SameCell(pool, line, c, line, e + 1)) {
      ++e;
    }
    for (int i = c; i < e + 1 && e > c; ++i) {
      out.Slot(i).Horizontal = MergeStateOption{true, e - c + 1, i == c, i == e};
    }
    c = e;
  }
}

// Joins equal cells that follow each other down a column of the rows into vertical spans.
// `hierarchical`: a cell joins the one above only where every cell to its left did.
void FindVertical(const renderContext& ctx, const CellConfig& section, bool hierarchical,
                  std::span<const std::vector<std::string_view>> given,
                  std::vector<render::ColumnMap<MergeState>>& merges) {
  const int rows = static_cast<int>(ctx.rowLines.size());
  // continues[r][c]: cell (r, c) draws as part of the cell above it.
  std::vector<std::vector<bool>> continues(static_cast<size_t>(rows),
                                           std::vector<bool>(static_cast<size_t>(ctx.numCols)));
  for (int r = 1; r < rows; ++r) {
    if (!Marked(section.Merging.ByRowIndex, r) || !Marked(section.Merging.ByRowIndex, r - 1)) {
      continue;
    }
    const LineMatrix& up = ctx.rowLines[static_cast<size_t>(r - 1)];
    const LineMatrix& down = ctx.rowLines[static_cast<size_t>(r)];
    const Line upLine{up, given[static_cast<size_t>(r - 1)]};
    const Line downLine{down, given[static_cast<size_t>(r)]};
    const auto& hUp = merges[static_cast<size_t>(r - 1)];
    const auto& hDown = merges[static_cast<size_t>(r)];
    for (int c = 0; c < std::min(up.numCells, down.numCells); ++c) {
      if (hierarchical && c > 0 && !continues[static_cast<size_t>(r)][static_cast<size_t>(c - 1)]) {
        break;
      }
      // A block stays rectangular: both cells must lie in the same horizontal span.
      const bool same = Marked(section.Merging.ByColumnIndex, c) && !Blank(ctx.pool, up, c) &&
                        SameCell(ctx.pool, upLine, c, downLine, c) &&
                        hUp.Get(c).Horizontal == hDown.Get(c).Horizontal;
      continues[static_cast<size_t>(r)][static_cast<size_t>(c)] = same;
      if (!same && hierarchical) break;
    }
  }
  for (int c = 0; c < ctx.numCols; ++c) {
    for (int start = 0; start < rows;) {
      int end = start;
      while (end + 1 < rows && continues[static_cast<size_t>(end) + 1][static_cast<size_t>(c)]) {
        ++end;
      }
      for (int r = start; r <= end && end > start; ++r) {
        const MergeStateOption o{true, end - start + 1, r == start, r == end};
        MergeState& ms = merges[static_cast<size_t>(r)].Slot(c);
        (hierarchical ? ms.Hierarchical : ms.Vertical) = o;
      }
      start = end + 1;
    }
  }
}

}  // namespace

Option WithMergeRows(Mapper<bool> rows) {
  return [rows = std::move(rows)](Table& t) {
    t.mergeRows = rows;
    t.config.Row.Merging.ByRowIndex = rows;
  };
}

namespace internal {

Status CheckMerging(const Config& config, bool streaming) {
  const std::pair<const CellConfig*, std::string_view> sections[] = {
      {&config.Header, "Header"}, {&config.Row, "Row"}, {&config.Footer, "Footer"}};
  for (const auto& [section, name] : sections) {
    const Merge mode = internal::MergeModeOf(*section);
    const int number = static_cast<int>(mode);
    if (number < static_cast<int>(kMergeNone) || number > static_cast<int>(kMergeHierarchical)) {
      return Error(ErrorKind::kInvalidArgument,
                   "unknown merge mode (" + Described(*section, name) +
                   "); use 0 none, 1 vertical, 2 horizontal, 3 both or 4 hierarchical");
    }
    if (streaming && mode != kMergeNone) {
      return Error(ErrorKind::kInvalidArgument,
                   "cell merging is not supported when streaming (" + Described(*section, name) +
                       "); render the table in batch mode or leave the merge modes at 0");
    }
  }
  if (streaming && IsOn(config.Behavior.Compact.Merge)) {
    return Error(
        ErrorKind::kInvalidArgument,
        "cell merging is not supported when streaming (Behavior.Compact.Merge on); leave it off");
  }
  return OkStatus();
}

bool FindMerges(renderContext& ctx, mergeContext& mctx, const Stored& stored) {
  const Config& config = ctx.settings->config;
  const Merge headerMode = ctx.settings->header.merge;
  const Merge rowMode = ctx.settings->row.merge;
  const Merge footerMode = ctx.settings->footer.merge;
  if (headerMode == kMergeNone && rowMode == kMergeNone && footerMode == kMergeNone) return false;
  LinePool& pool = ctx.pool;
  mctx.rowMerges.resize(ctx.rowLines.size());
  // The header and the footer are one row each: only horizontal spans apply to them.
  const GivenCells& givenHeader = stored.givenHeader;
  const GivenCells& givenFooter = stored.givenFooter;
  const std::vector<std::string_view> header(givenHeader.cells.begin(), givenHeader.cells.end());
  const std::vector<std::string_view> footer(givenFooter.cells.begin(), givenFooter.cells.end());
  if (MergesAcross(headerMode)) {
    FindHorizontal(pool, Line{ctx.headerLines, header}, config.Header, 0, mctx.headerMerges);
  }
  if (MergesAcross(footerMode)) {
    FindHorizontal(pool, Line{ctx.footerLines, footer}, config.Footer, 0, mctx.footerMerges);
  }
  std::vector<std::vector<std::string_view>> given(rowMode == kMergeNone ? 0 : stored.rows.size());
  for (size_t r = 0; r < given.size(); ++r) TrimCells(config, stored.rows[r], given[r]);
  if (MergesAcross(rowMode)) {
    for (size_t r = 0; r < ctx.rowLines.size(); ++r) {
      FindHorizontal(pool, Line{ctx.rowLines[r], given[r]}, config.Row, static_cast<int>(r),
                     mctx.rowMerges[r]);
    }
  }
  if (MergesDown(rowMode)) {
    FindVertical(ctx, config.Row, rowMode == kMergeHierarchical, given, mctx.rowMerges);
  }

  // Blank every cell that continues a span; with compact spans, hide the first cell's text from
  // the measuring too, and keep it to put back.
  const bool compact = IsOn(config.Behavior.Compact.Merge);
  auto blank = [&](const LineMatrix& m, const render::ColumnMap<MergeState>& merges,
                   const CellPadding& padding) {
    for (int c = 0; c < std::min(m.numCells, merges.End()); ++c) {
      const MergeState* ms = merges.Find(c);
      if (ms == nullptr) continue;
      const bool above = (ms->Vertical.Present && !ms->Vertical.Start) ||
                         (ms->Hierarchical.Present && !ms->Hierarchical.Start);
      const bool left = ms->Horizontal.Present && !ms->Horizontal.Start;
      if (compact && ms->Horizontal.Start && !above) {
        MergedSpan span{m, c, ms->Horizontal.Span, &padding, {}};
        for (int k = 0; k < m.numLines; ++k) span.texts.push_back(At(pool, m, k, c));
        mctx.spans.push_back(std::move(span));
        BlankCell(pool, m, c);
      }
      if (above || left) BlankCell(pool, m, c);
    }
  };
  blank(ctx.headerLines, mctx.headerMerges, config.Header.Padding);
  for (size_t r = 0; r < ctx.rowLines.size(); ++r) {
    blank(ctx.rowLines[r], mctx.rowMerges[r], config.Row.Padding);
  }
  blank(ctx.footerLines, mctx.footerMerges, config.Footer.Padding);
  return true;
}

void FitMergedSpans(renderContext& ctx, mergeContext& mctx) {
  int sep = 0;
  if (IsOn(ctx.cfg.Settings.Separators.BetweenColumns) && ctx.cfg.Symbols) {
    sep = width::CellWidth(ctx.cfg.Symbols->Column());
  }
  std::vector<std::string_view> cells;
  for (const MergedSpan& span : mctx.spans) {
    // The text goes back; the columns under it widen only where they are too narrow together.
    // A total width the caller set narrows them again afterwards, the span counted whole.
    for (int k = 0; k < span.lines.numLines; ++k) {
      ctx.pool.cells[span.lines.Index(k, static_cast<size_t>(span.col))] =
          span.texts[static_cast<size_t>(k)];
    }
    render::ColumnMap<int> needed;
    cells.assign(static_cast<size_t>(span.col) + 1, std::string_view());
    for (std::string_view text : span.texts) {
      cells.back() = text;
      UpdateWidths(cells, needed, *span.padding);
    }
    const int last = std::min(ctx.numCols, span.col + span.span) - 1;
    int have = 0;
    for (int j = span.col; j <= last; ++j) have += ctx.widths.Get(j) + (j > span.col ? sep : 0);
    const int missing = needed.Get(span.col) - have;
    const int count = last - span.col + 1;
    for (int j = span.col; j <= last && missing > 0; ++j) {
      const int extra = missing / count + (j - span.col < missing % count ? 1 : 0);
      const int w = ctx.widths.Get(j) + extra;
      ctx.widths.Set(j, w);
    }
  }
  mctx.spans.clear();
}

}  // namespace internal
}  // namespace quorvane::table
