// The rows: a top border when nothing is above them, each row's lines, and the lines between
// rows.
#include <algorithm>
#include <string_view>

#include "table/internal/pass_lines.h"
#include "table/internal/prepare.h"
#include "table/internal/sections.h"
#include "table/internal/stream.h"

namespace quorvane::table::internal {

namespace {

// Behavior.TrimLine: a row's line after its first that holds only blanks is not drawn.
bool SkippedLine(const Config& config, int k, std::span<const std::string_view> cells) {
  if (!IsOn(config.Behavior.TrimLine) || k == 0) return false;
  return std::all_of(cells.begin(), cells.end(),
                     [&](std::string_view c) { return Trimmed(config, c).empty(); });
}

void DrawRows(const renderContext& ctx, const mergeContext& mctx) {
  if (ctx.rowLines.empty()) return;
  const PassLines lines(ctx, mctx);
  const Config& config = ctx.settings->config;
  const auto [aligns, pads] = LookOf(ctx, render::kPositionRow);
  const render::Rendition& rc = ctx.cfg;
  const bool footerElements = HasFooterElements(ctx);

  if (ctx.headerLines.numLines == 0 && (ctx.footerLines.numLines > 0 || !footerElements) &&
      IsOn(rc.Borders.Top) && IsOn(rc.Settings.Lines.ShowTop)) {
    Formatting f = BorderLine(kRow, render::kLocationFirst, ctx.widths, render::LevelHeader);
    // The first row's first line as a neighbour sees it; nothing when that row has no lines.
    if (ctx.rowLines.front().numLines > 0) lines.adjacentCells(f.Row.Next, {kRow, 0, 0, true});
    ctx.renderer->Line(f);
  }

  const bool topPad = !config.Row.Padding.Global.Top.empty();
  const bool bottomPad = !config.Row.Padding.Global.Bottom.empty();
  const int lastRow = static_cast<int>(ctx.rowLines.size()) - 1;
  LineDrawer d(ctx, lines, kRow, config.Row, aligns, pads);
  for (int i = 0; i <= lastRow; ++i) {
    const LineMatrix& m = ctx.rowLines[static_cast<size_t>(i)];
    const int lastLine = m.numLines - 1;
    for (int k = 0; k <= lastLine; ++k) {
      if (SkippedLine(config, k, m.Line(ctx.pool, k))) continue;
      const render::Location location =
          i == 0 && k == 0 && !topPad && ctx.headerLines.numLines == 0 ? render::kLocationFirst
          : i == lastRow && k == lastLine && !bottomPad && !footerElements
              ? render::kLocationEnd
              : render::kLocationMiddle;
      d.draw({kRow, i, k, true}, location);
      if (ctx.output && !ctx.output->failure().ok()) return;  // the pass reports it
    }

    if (IsOn(rc.Settings.Separators.BetweenRows) && i != lastRow) {
      Formatting f = BorderLine(kRow, render::kLocationMiddle, ctx.widths, render::LevelBody);
      const LineRef left{kRow, i, lastLine, true};
      lines.fullCells(f.Row.Current, left, aligns, pads);
      lines.adjacentCells(f.Row.Previous, lines.above(left));
      lines.fullCells(f.Row.Next, {kRow, i + 1, 0, true}, aligns, pads);
      f.Row.ColMaxWidths = config.Row.ColMaxWidths;
      f.HasFooter = footerElements;
      ctx.renderer->Line(f);
    }
  }
}

// In a stream each row comes below the line between rows, or below the line the header left
// waiting for it.
void StreamRows(StreamState& s, const LinePool& pool, std::span<const LineMatrix> lines) {
  const Config& config = s.settings.config;
  for (const LineMatrix& m : lines) {
    if (s.rowDrawn) {
      if (IsOn(s.rc.Settings.Separators.BetweenRows)) {
        StreamBorder(s, kRow, render::kLocationMiddle, render::LevelBody);
      }
    } else {
      StreamWaitingLine(s);
    }
    for (int k = 0; k < m.numLines; ++k) {
      const auto line = m.Line(pool, k);
      if (SkippedLine(config, k, line)) continue;
      s.rowLines->Draw(render::kLocationMiddle, StreamDecimal(s, line, kRow));
    }
    s.rowDrawn = true;
  }
}

}  // namespace

// Placed in the list of sections (table/sections/order.cc); a stream draws it at each Append.
extern const SectionDrawer kRowSection = {render::kPositionRow, "row", nullptr, &DrawRows,
                                          &StreamRows};

}  // namespace quorvane::table::internal
