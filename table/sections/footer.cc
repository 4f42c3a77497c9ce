// The footer section: below the rows a separator, or the top border when nothing is above it;
// its lines; the bottom border. A table without footer lines gets its bottom border here too.
#include "table/internal/pass_lines.h"
#include "table/internal/sections.h"
#include "table/internal/stream.h"

namespace quorvane::table::internal {

namespace {

// The last prepared row line: line -1, with no cells, when the last row has none.
LineRef LastRowLine(const renderContext& ctx) {
  const int count = ctx.rowLines.back().numLines;
  return {kRow, static_cast<int>(ctx.rowLines.size()) - 1, count > 0 ? count - 1 : -1, true};
}

void DrawFooterLines(const renderContext& ctx, const mergeContext& mctx) {
  const PassLines lines(ctx, mctx);
  const Config& config = ctx.settings->config;
  const auto [aligns, pads] = LookOf(ctx, render::kPositionFooter);
  const render::Rendition& rc = ctx.cfg;
  const LineRef first{kFooter, 0, 0, true};
  const int last = ctx.footerLines.numLines - 1;
  const bool rows = !ctx.rowLines.empty();

  if (ctx.headerLines.numLines == 0 && !rows) {
    if (IsOn(rc.Borders.Top) && IsOn(rc.Settings.Lines.ShowTop)) {
      Formatting f = BorderLine(kFooter, render::kLocationFirst, ctx.widths, render::LevelHeader);
      lines.adjacentCells(f.Row.Next, first);
      ctx.renderer->Line(f);
    }
  } else if (rows && IsOn(rc.Settings.Lines.ShowFooterLine) &&
             !IsOff(rc.Settings.Separators.ShowFooter)) {
    const LineRef lastRow = LastRowLine(ctx);
    Formatting f = BorderLine(kFooter, render::kLocationMiddle, ctx.widths, render::LevelFooter);
    const SectionLook rowLook = LookOf(ctx, render::kPositionRow);
    lines.fullCells(f.Row.Current, lastRow, rowLook.aligns, rowLook.pads);
    lines.adjacentCells(f.Row.Previous, lines.above(lastRow));
    lines.fullCells(f.Row.Next, first, aligns, pads);
    ctx.renderer->Line(f);
  }

  LineDrawer d(ctx, lines, kFooter, config.Footer, aligns, pads);
  for (int i = 0; i <= last; ++i) {
    if (ctx.output && !ctx.output->failure().ok()) return;  // the pass reports it
    d.draw({kFooter, 0, i, true}, i == last ? render::kLocationEnd : render::kLocationMiddle);
  }

  if (IsOn(rc.Borders.Bottom) && IsOn(rc.Settings.Lines.ShowBottom)) {
    Formatting f = BorderLine(kFooter, render::kLocationEnd, ctx.widths, render::LevelFooter);
    lines.fullCells(f.Row.Current, {kFooter, 0, last, true}, aligns, pads);
    f.Row.ColMaxWidths = config.Footer.ColMaxWidths;
    ctx.renderer->Line(f);
  }
}

void DrawFooter(const renderContext& ctx, const mergeContext& mctx) {
  if (ctx.footerLines.numLines > 0) {
    DrawFooterLines(ctx, mctx);
    return;
  }
  // Footer padding without footer lines draws nothing, and such a table gets no bottom line.
  if (HasFooterElements(ctx)) return;
  const Config& config = ctx.settings->config;
  const render::Rendition& rc = ctx.cfg;
  const bool rows = !ctx.rowLines.empty();
  if ((!rows && ctx.headerLines.numLines == 0) || !IsOn(rc.Borders.Bottom) ||
      !IsOn(rc.Settings.Lines.ShowBottom)) {
    return;
  }
  const PassLines lines(ctx, mctx);
  // The last prepared line: the last row's, or the last header line when there are no rows.
  const LineRef last =
      rows ? LastRowLine(ctx) : LineRef{kHeader, 0, ctx.headerLines.numLines - 1, true};
  const SectionLook look = LookOf(ctx, last.section);
  Formatting f = BorderLine(last.section, render::kLocationEnd, ctx.widths, render::LevelFooter);
  lines.fullCells(f.Row.Current, last, look.aligns, look.pads);
  lines.adjacentCells(f.Row.Previous, lines.above(last));
  f.Row.ColMaxWidths = config.Footer.ColMaxWidths;
  ctx.renderer->Line(f);
}

// In a stream the footer comes below the line under the rows, or below the line the header left
// waiting for what follows it; the bottom border is drawn after the sections.
void StreamFooter(StreamState& s, const LinePool& pool, std::span<const LineMatrix> lines) {
  if (lines.empty()) return;
  if (s.rowDrawn) {
    if (IsOn(s.rc.Settings.Lines.ShowFooterLine) && !IsOff(s.rc.Settings.Separators.ShowFooter)) {
      StreamBorder(s, kFooter, render::kLocationMiddle, render::LevelFooter);
    }
  } else {
    StreamWaitingLine(s);
  }
  StreamSectionLines(s, kFooter, render::LevelFooter, pool, lines);
}

const OwnedLines* GivenFooter(const Stored& stored) { return &stored.footers; }

}  // namespace

// Placed in the list of sections (table/sections/order.cc).
extern const SectionDrawer kFooterSection = {render::kPositionFooter, "footer", &GivenFooter,
                                             &DrawFooter, &StreamFooter};

}  // namespace quorvane::table::internal
