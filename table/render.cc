// The render pass: contexts, the three sections in order, and the context of every line.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "table/internal/caption.h"
#include "table/internal/content_lines.h"
#include "table/internal/context.h"
#include "table/internal/decimal.h"
#include "table/internal/fan_out.h"
#include "table/internal/fit.h"
#include "table/internal/limits.h"
#include "table/internal/prepare.h"
#include "table/internal/settings.h"
#include "table/internal/widths.h"
#include "table/table.h"
#include "table/width/grapheme.h"

namespace quorvane::table {

namespace internal {

// The drawn table, held until it is known to be whole and within `max` bytes (0: any size).
// Past `max` the text is no longer kept, only counted. Each write is one drawn line; where each
// ends is kept beside the text, so that the lines go out as drawn, without being searched for
// again. Drawing a large table takes a while, and nothing of it is out yet: `check` (the
// caller's deadline, if any) is asked once per `kCheckBytes` drawn, and its failure ends the
// drawing.
class DrawnTable final : public render::Writer {
 public:
  DrawnTable(uint64_t max, std::function<Status()> check) : max_(max), check_(std::move(check)) {}
  Status Write(std::string_view data) override {
    size_ += data.size();
    if (max_ == 0 || size_ <= max_) {
      text_.append(data);
      ends_.push_back(text_.size());
    } else {
      std::string().swap(text_);
      std::vector<size_t>().swap(ends_);
    }
    if (check_ && size_ >= nextCheck_) {
      nextCheck_ = size_ + kCheckBytes;
      return check_();
    }
    return OkStatus();
  }
  // Every byte drawn, kept or not.
  uint64_t size() const { return size_; }
  // The first drawn line; empty when nothing is drawn.
  std::string_view firstLine() const {
    return ends_.empty() ? std::string_view() : std::string_view(text_).substr(0, ends_.front());
  }
  // Writes the drawn lines to `out`, one write each, up to its first failure.
  Status WriteTo(render::Writer& out) const {
    size_t start = 0;
    for (const size_t end : ends_) {
      if (Status s = out.Write(std::string_view(text_).substr(start, end - start)); !s.ok()) {
        return s;
      }
      start = end;
    }
    return OkStatus();
  }

 private:
  static constexpr uint64_t kCheckBytes = uint64_t{64} << 10;
  uint64_t max_;
  std::function<Status()> check_;
  uint64_t size_ = 0;
  uint64_t nextCheck_ = kCheckBytes;
  std::string text_;
  std::vector<size_t> ends_;
};

}  // namespace internal

namespace {

using internal::DrawnTable;

// Where the sections draw: into memory (`drawn`), or straight to `output`. `watched` is the
// writer the sections watch for a failure: the drawing's, or the output itself.
struct Drawing {
  std::shared_ptr<DrawnTable> drawn;
  std::shared_ptr<render::StickyWriter> watched;
};

Drawing DrawingFor(bool inMemory, const Limits& limits,
                   std::shared_ptr<render::StickyWriter> output) {
  if (!inMemory) return {nullptr, std::move(output)};
  auto drawn = std::make_shared<DrawnTable>(limits.MaxBytes, limits.Check);
  return {drawn, std::make_shared<render::StickyWriter>(drawn)};
}

using render::CellContext;
using render::ColumnMap;
using render::Formatting;

enum Section { kHeader, kRow, kFooter };

// The position and level a section's lines carry, in the order of Section.
constexpr render::Position kSectionPositions[] = {render::kPositionHeader, render::kPositionRow,
                                                  render::kPositionFooter};
constexpr render::Level kSectionLevels[] = {render::LevelHeader, render::LevelBody,
                                            render::LevelFooter};

render::Position PositionOf(Section s) { return kSectionPositions[s]; }
render::Level LevelOf(Section s) { return kSectionLevels[s]; }

// A prepared line of the pass: its section, its row (0 in the header and footer) and its line
// within that row. `valid` false: no line, as above the first header line.
struct LineRef {
  Section section = kRow;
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
  const ColumnMap<int>& widths(Section /*s*/) const { return ctx_.widths; }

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
Formatting BorderLine(Section position, render::Location location, const ColumnMap<int>& widths,
                      render::Level level) {
  Formatting f;
  f.Row.Position = PositionOf(position);
  f.Row.Location = location;
  f.Row.Widths = widths;
  f.Level = level;
  return f;
}

// A matrix of views of lines prepared earlier, appended to `pool`.
LineMatrix ReferTo(const OwnedLines& lines, LinePool& pool) {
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
  LineDrawer(const renderContext& ctx, const PassLines& lines, Section s,
             const CellConfig& section, const ColumnMap<Align>& aligns,
             const ColumnMap<Padding>& pads)
      : lines_(lines),
        drawer_(*ctx.renderer,
                internal::SectionStyle{PositionOf(s), LevelOf(s), &section, &lines.widths(s),
                                       &aligns, &pads, ctx.numCols,
                                       s == kRow && ctx.footerLines.numLines > 0}) {}

  // Draws line `r` of the section (`renderLine`).
  void draw(const LineRef& r, render::Location location) {
    lines_.adjacentCells(drawer_.previous(), lines_.above(r));
    lines_.adjacentCells(drawer_.next(), lines_.below(r));
    drawer_.Draw(location, lines_.cells(r), &lines_.merges(r));
  }

 private:
  const PassLines& lines_;
  internal::ContentLines drawer_;
};

// A section's drawn alignments and paddings over the pass's columns.
struct SectionLook {
  ColumnMap<Align> aligns;
  ColumnMap<Padding> pads;
};

SectionLook LookOf(const renderContext& ctx, render::Position p) {
  return {internal::DrawnAligns(ctx.settings->Resolved(p), ctx.numCols),
          internal::PaddingOf(ctx.settings->Section(p).Padding, ctx.numCols)};
}

}  // namespace

render::ColumnMap<Align> Table::buildAligns(const CellConfig& section, int numCols) const {
  return internal::DrawnAligns(internal::ResolveSection(section), numCols);
}

Status Table::Render() {
  try {
    if (outputFormat != Format::kText) return renderFormat();
    return render();
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

Status Table::render() {
  ensureInitialized();
  // Everything the pass reads, resolved once: kTerminalWidth is asked now, for this pass only.
  const internal::Settings settings = resolveSettings();
  if (!writer) return checkSettings(settings);  // names the missing writer
  if (Status s = checkPass(settings); !s.ok()) return s;
  // The pass's writers are its own: the table's writer is only read. The renderer's operations
  // report nothing; the pass watches its output instead, so that an output that refuses a line
  // is not handed every remaining one.
  const auto output = std::make_shared<render::StickyWriter>(
      internal::Counted(writer, counters, settings.config.Counter));
  const width::ScopedGraphemeMode graphemes(settings.graphemeWidth);
  // A caption is laid out over the drawn width, and a size limit holds on the exact size, so in
  // either case the table is drawn into memory first.
  auto [drawn, watched] = DrawingFor(
      internal::HasCaption(settings.caption) || settings.limits.MaxBytes > 0, settings.limits,
      output);

  Pass pass = prepareContexts(settings);
  renderContext& ctx = pass.ctx;
  mergeContext& mctx = pass.merges;
  if (logger->Enabled()) {
    logger->Debug("render: " + std::to_string(ctx.numCols) + " columns, " +
                  std::to_string(headers.size()) + " header lines, " + std::to_string(rows.size()) +
                  " rows");
  }
  ctx.output = watched.get();
  if (Status s = settleLines(ctx, mctx); !s.ok()) return s;

  if (Status s = renderer->Start(watched); !s.ok()) {
    return Error::Wrap("renderer start failed", s.error());
  }
  // A section stops at a failed write, and the ones after it are not begun.
  renderHeader(ctx, mctx);
  if (watched->failure().ok()) renderRow(ctx, mctx);
  if (watched->failure().ok()) renderFooter(ctx, mctx);
  Status closed = renderer->Close();
  // Drawing in memory fails only when the caller's check does; nothing has been written then.
  if (drawn && !watched->failure().ok()) return watched->failure();
  if (drawn && output->failure().ok()) {
    if (Status s = deliverDrawn(settings, *drawn, *output); !s.ok()) return s;
  }
  (void)output->Flush();  // a failure to flush is kept as the pass's failed write
  return passOutcome(output->failure(), closed);
}

Status Table::deliverDrawn(const internal::Settings& settings, const DrawnTable& drawn,
                           render::Writer& output) {
  if (Status s = internal::WithinLimits(settings.limits, drawn.size()); !s.ok()) return s;
  const Caption& caption = settings.caption;
  std::string captionLines;
  if (internal::HasCaption(caption)) {
    captionLines = internal::CaptionLines(caption, internal::DrawnWidth(drawn.firstLine()));
    if (Status s = internal::WithinLimits(settings.limits, drawn.size() + captionLines.size());
        !s.ok()) {
      return s;
    }
  }
  // The pass's writer keeps the first failure.
  const bool above = internal::CaptionAbove(caption);
  if (above && !render::WriteLines(output, captionLines).ok()) return OkStatus();
  if (!drawn.WriteTo(output).ok()) return OkStatus();
  if (!above) (void)render::WriteLines(output, captionLines);
  return OkStatus();
}

Status Table::checkPass(const internal::Settings& settings) const {
  if (settings.config.Stream.Enable) {
    return Error(ErrorKind::kFailedPrecondition,
                 "render called in streaming mode; use Start/Append/Close");
  }
  if (!lostRow.ok()) return lostRow;
  if (Status s = checkSettings(settings); !s.ok()) return s;
  return checkMerging(settings.config, false);
}

Status Table::settleLines(renderContext& ctx, const mergeContext& mctx) const {
  if (!ctx.stopped.ok()) return ctx.stopped;
  if (Status s = internal::SolveWidths(ctx, mctx, headerWidths); !s.ok()) return s;
  const auto measured = [this](int j) {
    return std::max({headerWidths.Get(j), rowWidths.Get(j), footerWidths.Get(j)});
  };
  internal::UnpadNarrowedColumns(ctx, measured);
  internal::RefitLines(ctx, mctx, rows, givenHeader, givenFooter, measured);
  ctx.stopped = internal::CheckLimits(*ctx.settings, ctx);
  return ctx.stopped;
}

Status Table::passOutcome(const Status& written, const Status& closed) const {
  // A failed write is the pass's outcome, as the writer put it; else the renderer's close.
  Status outcome = written;
  if (!closed.ok()) outcome.Update(Error::Wrap("renderer close failed", closed.error()));
  if (!outcome.ok() && logger->Enabled()) {
    logger->Debug("render failed: " + outcome.error().message());
  }
  return outcome;
}

Pass Table::prepareContexts(const internal::Settings& settings) {
  Pass pass;
  renderContext* ctx = &pass.ctx;
  mergeContext* mctx = &pass.merges;
  ctx->settings = &settings;
  ctx->renderer = renderer;
  ctx->logger = logger;
  ctx->numCols = maxColumns();
  ctx->cfg = renderer->Config();

  // Rows: one pool for the whole pass; a cell that needs no change stays a view of the row.
  ctx->pool.cells.reserve(rows.size() * static_cast<size_t>(ctx->numCols) +
                          (headers.size() + footers.size()) * static_cast<size_t>(ctx->numCols));
  ctx->rowLines.reserve(rows.size());
  ctx->stopped = internal::PrepareRows(*ctx, rows, headers, footers.size());
  if (!ctx->stopped.ok()) return pass;

  std::tie(ctx->emptyColumns, ctx->visibleColCount) = internal::EmptyColumns(*ctx);
  // Row merge maps are made only when rows merge; a row without a map reads as empty.

  // The stored header and footer are already prepared; the pass refers to their text.
  ctx->headerLines = ReferTo(headers, ctx->pool);
  ctx->footerLines = ReferTo(footers, ctx->pool);
  internal::AlignDecimalColumns(*ctx);

  const bool merged = findMerges(*ctx, *mctx);
  internal::MeasureWidths(*ctx, headerWidths, rowWidths, footerWidths);
  if (merged) fitMergedSpans(*ctx, *mctx);
  if (logger->Enabled()) {
    std::string line = "widths:";
    for (int j = 0; j < ctx->numCols; ++j) {
      line += ' ';
      line += std::to_string(ctx->widths.Get(j));
    }
    logger->Debug(line);
  }

  internal::EvenOutCells(*ctx, ctx->headerLines);
  for (LineMatrix& m : ctx->rowLines) internal::EvenOutCells(*ctx, m);

  if (IsOn(settings.config.Behavior.AutoHide) &&
      ctx->emptyColumns.size() == static_cast<size_t>(ctx->numCols)) {
    for (int j = 0; j < ctx->numCols; ++j) {
      if (!ctx->emptyColumns[static_cast<size_t>(j)]) continue;
      ctx->widths.Set(j, 0);
    }
  }
  return pass;
}

bool Table::hasFooterElements(const CellConfig& footer) const {
  const CellPadding& pad = footer.Padding;
  if (!footers.empty() || !pad.Global.Top.empty() || !pad.Global.Bottom.empty()) return true;
  return std::any_of(pad.PerColumn.begin(), pad.PerColumn.end(),
                     [](const Padding& p) { return !p.Bottom.empty(); });
}

void Table::renderHeader(renderContext& ctx, mergeContext& mctx) {
  if (ctx.headerLines.numLines == 0) return;
  const PassLines lines(ctx, mctx);
  const Config& config = ctx.settings->config;
  const auto [aligns, pads] = LookOf(ctx, render::kPositionHeader);
  const render::Rendition& rc = ctx.cfg;

  if (IsOn(rc.Borders.Top) && IsOn(rc.Settings.Lines.ShowTop)) {
    Formatting f =
        BorderLine(kHeader, render::kLocationFirst, ctx.widths, render::LevelHeader);
    const auto first = ctx.headerLines.Line(ctx.pool, 0);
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
    const render::Location location = i == 0 && !topPad         ? render::kLocationFirst
                                      : i == last && !bottomPad ? render::kLocationEnd
                                                                : render::kLocationMiddle;
    d.draw({kHeader, 0, i, true}, location);
  }

  if (IsOn(rc.Settings.Lines.ShowHeaderLine) && !IsOff(rc.Settings.Separators.ShowHeader) &&
      (!rows.empty() || ctx.footerLines.numLines > 0)) {
    Formatting f = BorderLine(kHeader, render::kLocationMiddle, ctx.widths, render::LevelBody);
    const LineRef lastHeader{kHeader, 0, last, true};
    lines.fullCells(f.Row.Current, lastHeader, aligns, pads);
    lines.adjacentCells(f.Row.Previous, lines.above(lastHeader));
    const Section next = rows.empty() ? kFooter : kRow;
    const SectionLook look = LookOf(ctx, PositionOf(next));
    lines.fullCells(f.Row.Next, {next, 0, 0, true}, look.aligns, look.pads);
    ctx.renderer->Line(f);
  }
}

void Table::renderRow(renderContext& ctx, mergeContext& mctx) {
  if (rows.empty()) return;
  const PassLines lines(ctx, mctx);
  const Config& config = ctx.settings->config;
  const auto [aligns, pads] = LookOf(ctx, render::kPositionRow);
  const render::Rendition& rc = ctx.cfg;
  const bool footerElements = hasFooterElements(config.Footer);

  if (ctx.headerLines.numLines == 0 && (ctx.footerLines.numLines > 0 || !footerElements) &&
      IsOn(rc.Borders.Top) &&
      IsOn(rc.Settings.Lines.ShowTop)) {
    Formatting f = BorderLine(kRow, render::kLocationFirst, ctx.widths, render::LevelHeader);
    // The first row's first line as a neighbour sees it; nothing when that row has no lines.
    if (ctx.rowLines.front().numLines > 0) lines.adjacentCells(f.Row.Next, {kRow, 0, 0, true});
    ctx.renderer->Line(f);
  }

  const bool topPad = !config.Row.Padding.Global.Top.empty();
  const bool bottomPad = !config.Row.Padding.Global.Bottom.empty();
  const bool trimLine = IsOn(config.Behavior.TrimLine);
  const int lastRow = static_cast<int>(rows.size()) - 1;
  LineDrawer d(ctx, lines, kRow, config.Row, aligns, pads);
  for (int i = 0; i <= lastRow; ++i) {
    const LineMatrix& m = ctx.rowLines[static_cast<size_t>(i)];
    const int lastLine = m.numLines - 1;
    for (int k = 0; k <= lastLine; ++k) {
      if (trimLine && k > 0) {
        const auto cells = m.Line(ctx.pool, k);
        const bool blank = std::all_of(cells.begin(), cells.end(),
                                       [&](std::string_view c) { return internal::Trimmed(config, c).empty(); });
        if (blank) continue;
      }
      const render::Location location =
          i == 0 && k == 0 && !topPad && ctx.headerLines.numLines == 0 ? render::kLocationFirst
          : i == lastRow && k == lastLine && !bottomPad && !footerElements
              ? render::kLocationEnd
              : render::kLocationMiddle;
      d.draw({kRow, i, k, true}, location);
      if (ctx.output && !ctx.output->failure().ok()) return;  // render() reports it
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

void Table::renderFooter(renderContext& ctx, mergeContext& mctx) {
  if (ctx.footerLines.numLines > 0) {
    renderFooterLines(ctx, mctx);
    return;
  }
  // Footer padding without footer lines draws nothing, and such a table gets no bottom line.
  const Config& config = ctx.settings->config;
  if (hasFooterElements(config.Footer)) return;
  const render::Rendition& rc = ctx.cfg;
  if ((rows.empty() && ctx.headerLines.numLines == 0) || !IsOn(rc.Borders.Bottom) ||
      !IsOn(rc.Settings.Lines.ShowBottom)) {
    return;
  }
  const PassLines lines(ctx, mctx);
  // The last prepared line: the last row's (line -1, no cells, when that row has none), or the
  // last header line when there are no rows.
  LineRef last{kHeader, 0, ctx.headerLines.numLines - 1, true};
  if (!rows.empty()) {
    const int count = ctx.rowLines.back().numLines;
    last = {kRow, static_cast<int>(rows.size()) - 1, count > 0 ? count - 1 : -1, true};
  }
  const SectionLook look = LookOf(ctx, PositionOf(last.section));
  Formatting f =
      BorderLine(last.section, render::kLocationEnd, ctx.widths, render::LevelFooter);
  lines.fullCells(f.Row.Current, last, look.aligns, look.pads);
  lines.adjacentCells(f.Row.Previous, lines.above(last));
  f.Row.ColMaxWidths = config.Footer.ColMaxWidths;
  ctx.renderer->Line(f);
}

}  // namespace quorvane::table

namespace quorvane::table {

// The footer's lines: below the rows a separator, or the top border when nothing is above them;
// then each line, and the bottom border under the last.
void Table::renderFooterLines(renderContext& ctx, mergeContext& mctx) {
  const PassLines lines(ctx, mctx);
  const Config& config = ctx.settings->config;
  const auto [aligns, pads] = LookOf(ctx, render::kPositionFooter);
  const render::Rendition& rc = ctx.cfg;
  const LineRef first{kFooter, 0, 0, true};
  const int last = ctx.footerLines.numLines - 1;

  if (ctx.headerLines.numLines == 0 && rows.empty()) {
    if (IsOn(rc.Borders.Top) && IsOn(rc.Settings.Lines.ShowTop)) {
      Formatting f =
          BorderLine(kFooter, render::kLocationFirst, ctx.widths, render::LevelHeader);
      lines.adjacentCells(f.Row.Next, first);
      ctx.renderer->Line(f);
    }
  } else if (!rows.empty() && IsOn(rc.Settings.Lines.ShowFooterLine) &&
             !IsOff(rc.Settings.Separators.ShowFooter)) {
    const int count = ctx.rowLines.back().numLines;
    const LineRef lastRow{kRow, static_cast<int>(rows.size()) - 1, count > 0 ? count - 1 : -1,
                          true};
    Formatting f =
        BorderLine(kFooter, render::kLocationMiddle, ctx.widths, render::LevelFooter);
    const SectionLook rowLook = LookOf(ctx, render::kPositionRow);
    lines.fullCells(f.Row.Current, lastRow, rowLook.aligns, rowLook.pads);
    lines.adjacentCells(f.Row.Previous, lines.above(lastRow));
    lines.fullCells(f.Row.Next, first, aligns, pads);
    ctx.renderer->Line(f);
  }

  LineDrawer d(ctx, lines, kFooter, config.Footer, aligns, pads);
  for (int i = 0; i <= last; ++i) {
    if (ctx.output && !ctx.output->failure().ok()) return;  // render() reports it
    d.draw({kFooter, 0, i, true}, i == last ? render::kLocationEnd : render::kLocationMiddle);
  }

  if (IsOn(rc.Borders.Bottom) && IsOn(rc.Settings.Lines.ShowBottom)) {
    Formatting f =
        BorderLine(kFooter, render::kLocationEnd, ctx.widths, render::LevelFooter);
    lines.fullCells(f.Row.Current, {kFooter, 0, last, true}, aligns, pads);
    f.Row.ColMaxWidths = config.Footer.ColMaxWidths;
    ctx.renderer->Line(f);
  }
}

}  // namespace quorvane::table
