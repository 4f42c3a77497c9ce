// The header section: the top border above it, its lines, and the line under it.
#include "table/internal/pass_lines.h"
#include "table/internal/sections.h"
#include "table/internal/stream.h"

namespace quorvane::table::internal {

namespace {

// Draws the header either in one batch pass or as part of a stream, and draws nothing when there
// are no header lines. In a batch the rows and footer are already prepared, so the line under the
// header is drawn at once, with the cells above and below it filled in. A stream does not yet know
// what comes next, so that line is left in the stream's state until the row or footer code draws
// it. The section entry at the end hands both ways of drawing to the ordered list of sections.
void DrawHeader(const renderContext& ctx, const mergeContext& mctx) {
  if (ctx.headerLines.numLines == 0) return;
  const PassLines lines(ctx, mctx);
  const Config& config = ctx.settings->config;
  const auto [aligns, pads] = LookOf(ctx, render::kPositionHeader);
  const render::Rendition& rc = ctx.cfg;
  const bool rows = !ctx.rowLines.empty();

  if (IsOn(rc.Borders.Top) && IsOn(rc.Settings.Lines.ShowTop)) {
    Formatting f = BorderLine(kHeader, render::kLocationFirst, ctx.widths, render::LevelHeader);
    const auto first = ctx.headerLines.Line(ctx.pool, 0);
    // The border gets only the text and merge state of the cells below it, matched by column
    // index; alignment and padding are not set here.
    for (size_t i = 0; i < first.size(); ++i) {
      CellContext& c = f.Row.Next.Slot(static_cast<int>(i));
      c.Data = first[i];
      c.Merge = mctx.headerMerges.Get(static_cast<int>(i));
    }
    ctx.renderer->Line(f);
  }

  const bool topPad = !config.Header.Padding.Global.Top.empty();
  const bool bottomPad = !config.Header.Padding.Global.Bottom.empty();
  const int last = ctx.headerLines.numLines - 1;
  LineDrawer d(ctx, lines, kHeader, config.Header, aligns, pads);
  for (int i = 0; i <= last; ++i) {
    // The order of the tests matters: a single line without top padding is First, even though it
    // is also the last. Three lines without padding give First, Middle, End; with top padding
    // alone they give Middle, Middle, End.
    const render::Location location = i == 0 && !topPad         ? render::kLocationFirst
                                      : i == last && !bottomPad ? render::kLocationEnd
                                                                : render::kLocationMiddle;
    d.draw({kHeader, 0, i, true}, location);
  }

  // A header with nothing below it gets no separator; the footer section then draws the bottom
  // border from the last header line. ShowHeaderLine must be on, while ShowHeader only has to be
  // not off.
  if (IsOn(rc.Settings.Lines.ShowHeaderLine) && !IsOff(rc.Settings.Separators.ShowHeader) &&
      (rows || ctx.footerLines.numLines > 0)) {
    Formatting f = BorderLine(kHeader, render::kLocationMiddle, ctx.widths, render::LevelBody);
    const LineRef lastHeader{kHeader, 0, last, true};
    lines.fullCells(f.Row.Current, lastHeader, aligns, pads);
    lines.adjacentCells(f.Row.Previous, lines.above(lastHeader));
    // Rows take precedence over the footer as the neighbour below, and the cells there use that
    // section's own alignment and padding, not the header's.
    const render::Position next = rows ? kRow : kFooter;
    const SectionLook look = LookOf(ctx, next);
    lines.fullCells(f.Row.Next, {next, 0, 0, true}, look.aligns, look.pads);
    ctx.renderer->Line(f);
  }
}

const OwnedLines* GivenHeader(const Stored& stored) { return &stored.headers; }

// In a stream the top border is drawn before the sections; the line under the header waits for
// what follows it, a row or the footer.
void StreamHeader(StreamState& s, const LinePool& pool, std::span<const LineMatrix> lines) {
  if (lines.empty()) return;
  StreamSectionLines(s, kHeader, render::LevelHeader, pool, lines);
  if (IsOn(s.rc.Settings.Lines.ShowHeaderLine) && !IsOff(s.rc.Settings.Separators.ShowHeader)) {
    s.waitingLine = BorderAt{kHeader, render::kLocationMiddle, render::LevelBody};
  }
}

}  // namespace

// Placed in the list of sections (table/sections/order.cc).
extern const SectionDrawer kHeaderSection = {render::kPositionHeader, "header", &GivenHeader,
                                             &DrawHeader, &StreamHeader};

}  // namespace quorvane::table::internal
