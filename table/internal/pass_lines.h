// The prepared lines of a render pass as its section drawers read them (table/sections/): where
// a line stands (`LineRef`), the lines around it, each line's cells with their alignment,
// padding and merge state, and the drawing of a section's content lines through the one
// content-line drawer (`LineDrawer`, over internal::ContentLines).
#ifndef QUORVANE_TABLE_INTERNAL_PASS_LINES_H_
#define QUORVANE_TABLE_INTERNAL_PASS_LINES_H_

#include <algorithm>
#include <span>
#include <string_view>

#include "table/config.h"
#include "table/internal/content_lines.h"
#include "table/internal/context.h"
#include "table/internal/settings.h"
#include "table/internal/stored.h"
#include "table/render/blueprint.h"
#include "table/render/column_map.h"
#include "table/render/renderer.h"

namespace quorvane::table::internal {

using render::CellContext;
using render::ColumnMap;
using render::Formatting;

// The level a section's lines carry.
inline render::Level LevelOf(render::Position s) {
  switch (s) {
    case render::kPositionHeader:
      return render::LevelHeader;
    case render::kPositionFooter:
      return render::LevelFooter;
    case render::kPositionRow:
      break;
  }
  return render::LevelBody;
}

// The sections' names as a pass's lines use them.
inline constexpr render::Position kHeader = render::kPositionHeader;
inline constexpr render::Position kRow = render::kPositionRow;
inline constexpr render::Position kFooter = render::kPositionFooter;

// A prepared line of the pass: its section, its row (0 in the header and footer) and its line
// within that row. `valid` false: no line, as above the first header line.
struct LineRef {
  render::Position section = kRow;
  int rowIdx = 0;
  int lineIdx = 0;
  bool valid = false;
};

// The prepared lines of one pass and the cell contexts built from them. It only reads the pass:
// every map it fills gets each of its columns written afresh.
class PassLines {
 public:
  PassLines(const renderContext& ctx, const mergeContext& mctx) : ctx_(ctx), mctx_(mctx) {}

  // The cells of `r`; none when `r` names no prepared line.
  std::span<const std::string_view> cells(const LineRef& r) const {
    if (!r.valid) return {};
    const LineMatrix* m = nullptr;
    switch (r.section) {
      case kHeader:
        m = &ctx_.headerLines;
        break;
      case kFooter:
        m = &ctx_.footerLines;
        break;
      case kRow:
        if (r.rowIdx < 0 || r.rowIdx >= static_cast<int>(ctx_.rowLines.size())) return {};
        m = &ctx_.rowLines[static_cast<size_t>(r.rowIdx)];
        break;
    }
    if (r.lineIdx < 0 || r.lineIdx >= m->numLines) return {};
    return m->Line(ctx_.pool, r.lineIdx);
  }

  // One map for every section: the header, the rows and the footer line up.
  const ColumnMap<int>& widths(render::Position /*s*/) const { return ctx_.widths; }

  // The merge map of `r`: its section's, or for a row its own; an empty one where there is none.
  const ColumnMap<render::MergeState>& merges(const LineRef& r) const {
    switch (r.section) {
      case kHeader:
        return mctx_.headerMerges;
      case kFooter:
        return mctx_.footerMerges;
      case kRow:
        if (r.rowIdx >= 0 && r.rowIdx < static_cast<int>(mctx_.rowMerges.size())) {
          return mctx_.rowMerges[static_cast<size_t>(r.rowIdx)];
        }
    }
    return noMerges_;
  }

  // The prepared line above `r`, drawn or not: the line before it in its row or header; above
  // a row's first line, the previous row's last line, or the last header line for the first row.
  LineRef above(const LineRef& r) const {
    if (r.section == kHeader) return {kHeader, 0, r.lineIdx - 1, r.lineIdx > 0};
    if (r.section != kRow) return {};
    if (r.lineIdx > 0) return {kRow, r.rowIdx, r.lineIdx - 1, true};
    if (r.rowIdx > 0) {
      const int lines = rowLineCount(r.rowIdx - 1);
      return {kRow, r.rowIdx - 1, lines - 1, lines > 0};
    }
    return {kHeader, 0, ctx_.headerLines.numLines - 1, ctx_.headerLines.numLines > 0};
  }

  // The prepared line below `r`, drawn or not: the line after it in its row or header; below a
  // row's last line, the next row's first line; the first footer line where no row line follows.
  LineRef below(const LineRef& r) const {
    if (r.section == kHeader) {
      if (r.lineIdx + 1 < ctx_.headerLines.numLines) return {kHeader, 0, r.lineIdx + 1, true};
      if (rowLineCount(0) > 0) return {kRow, 0, 0, true};
      return firstFooterLine();
    }
    if (r.section != kRow) return {};
    if (r.lineIdx + 1 < rowLineCount(r.rowIdx)) return {kRow, r.rowIdx, r.lineIdx + 1, true};
    if (r.rowIdx + 1 < static_cast<int>(ctx_.rowLines.size()) && rowLineCount(r.rowIdx + 1) > 0) {
      return {kRow, r.rowIdx + 1, 0, true};
    }
    return firstFooterLine();
  }

  // The part of a line's own cells that its section decides, the same for every line of the
  // section: each column's alignment and padding. `lineCells` adds the rest.
  void styleCells(ColumnMap<CellContext>& map, const ColumnMap<Align>& aligns,
                  const ColumnMap<Padding>& pads) const {
    map.Clear();
    for (int col = 0; col < ctx_.numCols; ++col) {
      CellContext& c = Cell(map, col);
      const Align* a = aligns.Find(col);
      c.Align = a ? render::TextAlignOf(*a) : render::TextAlign::kUnset;
      const Padding* p = pads.Find(col);
      c.Padding = p ? *p : Padding();
    }
  }

  // The part of a line's own cells that the line decides: each column's text ("" past the
  // line's end) and merge state, into a map that `styleCells` filled for the line's section.
  void lineCells(ColumnMap<CellContext>& map, const LineRef& r) const {
    const auto text = cells(r);
    const auto& merge = merges(r);
    for (int col = 0; col < ctx_.numCols; ++col) {
      CellContext& c = Cell(map, col);
      c.Data = TextAt(text, col);
      c.Merge = MergeAt(merge, col);
    }
  }

  // The full cells of `r`: text, alignment, padding and merge state of every column.
  void fullCells(ColumnMap<CellContext>& map, const LineRef& r, const ColumnMap<Align>& aligns,
                 const ColumnMap<Padding>& pads) const {
    styleCells(map, aligns, pads);
    lineCells(map, r);
  }

  // The cells of `r` as its neighbour sees them: text and merge state of every column; no
  // entries when there is no such line. Alignment and padding are not written, so the map
  // must hold none: a fresh map, or one only ever filled by this function.
  void adjacentCells(ColumnMap<CellContext>& map, const LineRef& r) const {
    if (!r.valid) {
      map.Clear();
      return;
    }
    lineCells(map, r);
  }

 private:
  // The entry of `col`, created on a map's first line and found on every later one. Find is
  // the short inline path that every cell of every line takes; Slot, which can grow the map, is
  // not inlined.
  static CellContext& Cell(ColumnMap<CellContext>& map, int col) {
    CellContext* c = map.Find(col);
    return c ? *c : map.Slot(col);
  }

  static const render::MergeState& MergeAt(const ColumnMap<render::MergeState>& merges, int col) {
    static constexpr render::MergeState kNone;
    const render::MergeState* ms = merges.Find(col);
    return ms ? *ms : kNone;
  }

  static std::string_view TextAt(std::span<const std::string_view> text, int col) {
    return static_cast<size_t>(col) < text.size() ? text[static_cast<size_t>(col)]
                                                  : std::string_view();
  }

  int rowLineCount(int r) const {
    return r >= 0 && r < static_cast<int>(ctx_.rowLines.size())
               ? ctx_.rowLines[static_cast<size_t>(r)].numLines
               : 0;
  }

  LineRef firstFooterLine() const { return {kFooter, 0, 0, ctx_.footerLines.numLines > 0}; }

  const renderContext& ctx_;
  const mergeContext& mctx_;
  const ColumnMap<render::MergeState> noMerges_;
};

// The context of a border or separator line, before its cells are filled in.
inline Formatting BorderLine(render::Position position, render::Location location,
                             const ColumnMap<int>& widths, render::Level level) {
  Formatting f;
  f.Row.Position = position;
  f.Row.Location = location;
  f.Row.Widths = widths;
  f.Level = level;
  return f;
}

// A matrix of views of lines prepared earlier, appended to `pool`.
inline LineMatrix ReferTo(const OwnedLines& lines, LinePool& pool) {
  LineMatrix m;
  m.offset = pool.cells.size();
  m.numLines = static_cast<int>(lines.size());
  m.numCells = lines.empty() ? 0 : static_cast<int>(lines.front().size());
  for (const auto& line : lines) {
    for (int i = 0; i < m.numCells; ++i) {
      pool.cells.push_back(static_cast<size_t>(i) < line.size()
                               ? std::string_view(line[static_cast<size_t>(i)])
                               : std::string_view());
    }
  }
  return m;
}

// Draws the content lines of one section, top to bottom, through the one content-line drawer:
// each line adds the lines above and below it, drawn or not.
class LineDrawer {
 public:
  LineDrawer(const renderContext& ctx, const PassLines& lines, render::Position s,
             const CellConfig& section, const ColumnMap<Align>& aligns,
             const ColumnMap<Padding>& pads)
      : lines_(lines),
        drawer_(*ctx.renderer,
                SectionStyle{s, LevelOf(s), &section, &lines.widths(s), &aligns, &pads, ctx.numCols,
                             s == kRow && ctx.footerLines.numLines > 0}),
        neighbours_(ReadsNeighbours(*ctx.renderer)) {}

  // Draws line `r` of the section (`renderLine`).
  void draw(const LineRef& r, render::Location location) {
    if (neighbours_) {
      lines_.adjacentCells(drawer_.previous(), lines_.above(r));
      lines_.adjacentCells(drawer_.next(), lines_.below(r));
    }
    drawer_.Draw(location, lines_.cells(r), &lines_.merges(r));
  }

 private:
  // The built-in renderer draws a content line from its own cells alone: the lines around it
  // are filled in only for other renderers.
  static bool ReadsNeighbours(const render::Renderer& r) {
    return dynamic_cast<const render::Blueprint*>(&r) == nullptr;
  }

  const PassLines& lines_;
  ContentLines drawer_;
  bool neighbours_;
};

// A section's drawn alignments and paddings over the pass's columns.
struct SectionLook {
  ColumnMap<Align> aligns;
  ColumnMap<Padding> pads;
};

// Footer lines, or footer padding: either keeps the rows' last line from closing the table.
inline bool HasFooterElements(const renderContext& ctx) {
  const CellPadding& pad = ctx.settings->config.Footer.Padding;
  if (ctx.footerLines.numLines > 0 || !pad.Global.Top.empty() || !pad.Global.Bottom.empty()) {
    return true;
  }
  return std::any_of(pad.PerColumn.begin(), pad.PerColumn.end(),
                     [](const Padding& p) { return !p.Bottom.empty(); });
}

inline SectionLook LookOf(const renderContext& ctx, render::Position p) {
  return {DrawnAligns(ctx.settings->Resolved(p), ctx.numCols),
          PaddingOf(ctx.settings->Section(p).Padding, ctx.numCols)};
}

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_PASS_LINES_H_
