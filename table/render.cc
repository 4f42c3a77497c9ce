// The render pass: contexts, the three sections in order, and the context of every line.
#include <algorithm>
#include <string>

#include "table/table.h"

namespace quorvane::table {

namespace {

using render::CellContext;
using render::ColumnMap;
using render::Formatting;

// Sends every write to the table's writer and then to each counter.
class FanOutWriter final : public render::Writer {
 public:
  FanOutWriter(std::shared_ptr<render::Writer> out, std::vector<std::shared_ptr<Counter>> counters)
      : out_(std::move(out)), counters_(std::move(counters)) {}

  Status Write(std::string_view data) override {
    Status s = out_ ? out_->Write(data) : OkStatus();
    for (const auto& c : counters_) {
      if (c) c->Write(data);
    }
    return s;
  }

 private:
  std::shared_ptr<render::Writer> out_;
  std::vector<std::shared_ptr<Counter>> counters_;
};

enum Section { kHeader, kRow, kFooter };

// The entry of `col`, created if absent. Entries stay present from line to line, so the common
// case is the plain lookup.
CellContext& Entry(ColumnMap<CellContext>& map, int col) {
  // The map is ours and not const; Find only hands out a const view of it.
  if (const CellContext* c = map.Find(col)) return const_cast<CellContext&>(*c);
  return map.Slot(col);
}

std::string_view PositionOf(Section s) {
  switch (s) {
    case kHeader:
      return render::kPositionHeader;
    case kFooter:
      return render::kPositionFooter;
    default:
      return render::kPositionRow;
  }
}

render::Level LevelOf(Section s) {
  switch (s) {
    case kHeader:
      return render::LevelHeader;
    case kFooter:
      return render::LevelFooter;
    default:
      return render::LevelBody;
  }
}

}  // namespace

// Builds the Formatting of every line of one pass. Content lines share one Formatting whose
// maps keep their storage, and whose per-column alignment, padding and widths are only filled
// again when the section changes.
struct Table::LineDrawer {
  // A line of the pass: the section, the row and the line within it. `valid` false: no line.
  struct Ref {
    Section section = kRow;
    int rowIdx = 0;
    int lineIdx = 0;
    bool valid = false;

    friend bool operator==(const Ref&, const Ref&) = default;
  };

  Table& t;
  renderContext& ctx;
  mergeContext& mctx;
  Formatting content;
  int contentSection = -1;
  mutable bool currentMergesSet = false;  // some merge state in content.Row.Current is not zero
  // Which lines content.Row.Previous and content.Row.Next hold, and one more adjacent map with
  // its line: consecutive lines share their neighbours, so most lines fill only one new map.
  Ref prevHeld, nextHeld, spareHeld;
  ColumnMap<CellContext> spare;
  std::vector<std::string> rowText;
  std::vector<std::vector<std::string>> headerText{1};
  const ColumnMap<render::MergeState> noMerges;

  // The section widths as vectors indexed by column, for the per-line fill.
  std::vector<int> plainWidths[3];

  LineDrawer(Table& table, renderContext& c, mergeContext& m) : t(table), ctx(c), mctx(m) {
    for (Section s : {kHeader, kRow, kFooter}) {
      for (int col = 0; col < ctx.numCols; ++col) plainWidths[s].push_back(widthsOf(s).Get(col));
    }
  }

  std::span<const std::string_view> cellsOf(const Ref& r) const {
    if (!r.valid) return {};
    const LineMatrix* m = nullptr;
    switch (r.section) {
      case kHeader:
        m = &ctx.headerLines;
        break;
      case kFooter:
        m = &ctx.footerLines;
        break;
      case kRow:
        if (r.rowIdx < 0 || r.rowIdx >= static_cast<int>(ctx.rowLines.size())) return {};
        m = &ctx.rowLines[static_cast<size_t>(r.rowIdx)];
        break;
    }
    if (r.lineIdx < 0 || r.lineIdx >= m->numLines) return {};
    return m->Line(ctx.pool, r.lineIdx);
  }

  const ColumnMap<int>& widthsOf(Section s) const {
    return s == kHeader ? ctx.widths.header : s == kFooter ? ctx.widths.footer : ctx.widths.row;
  }

  const CellConfig& sectionConfig(Section s) const {
    return s == kHeader ? t.config.Header : s == kFooter ? t.config.Footer : t.config.Row;
  }

  const ColumnMap<render::MergeState>& mergesOf(const Ref& r) const {
    switch (r.section) {
      case kHeader:
        return mctx.headerMerges;
      case kFooter:
        return mctx.footerMerges;
      case kRow:
        if (r.rowIdx >= 0 && r.rowIdx < static_cast<int>(mctx.rowMerges.size())) {
          return mctx.rowMerges[static_cast<size_t>(r.rowIdx)];
        }
    }
    return noMerges;
  }

  int rowLineCount(int r) const {
    return r >= 0 && r < static_cast<int>(ctx.rowLines.size())
               ? ctx.rowLines[static_cast<size_t>(r)].numLines
               : 0;
  }

  Ref firstFooterLine() const { return {kFooter, 0, 0, ctx.footerLines.numLines > 0}; }

  // The prepared line above `r`, drawn or not.
  Ref prevOf(const Ref& r) const {
    if (r.section == kHeader) return {kHeader, 0, r.lineIdx - 1, r.lineIdx > 0};
    if (r.section != kRow) return {};
    if (r.lineIdx > 0) return {kRow, r.rowIdx, r.lineIdx - 1, true};
    if (r.rowIdx > 0) {
      const int lines = rowLineCount(r.rowIdx - 1);
      return {kRow, r.rowIdx - 1, lines - 1, lines > 0};
    }
    return {kHeader, 0, ctx.headerLines.numLines - 1, ctx.headerLines.numLines > 0};
  }

  // The prepared line below `r`, drawn or not.
  Ref nextOf(const Ref& r) const {
    if (r.section == kHeader) {
      if (r.lineIdx + 1 < ctx.headerLines.numLines) return {kHeader, 0, r.lineIdx + 1, true};
      if (rowLineCount(0) > 0) return {kRow, 0, 0, true};
      return firstFooterLine();
    }
    if (r.section != kRow) return {};
    if (r.lineIdx + 1 < rowLineCount(r.rowIdx)) return {kRow, r.rowIdx, r.lineIdx + 1, true};
    if (r.rowIdx + 1 < static_cast<int>(ctx.rowLines.size()) && rowLineCount(r.rowIdx + 1) > 0) {
      return {kRow, r.rowIdx + 1, 0, true};
    }
    return firstFooterLine();
  }

  // Every column of `r` with its data, alignment, padding, width and merge state. With
  // `restyle` false the map already holds this section's alignment, padding and widths.
  void fillFull(ColumnMap<CellContext>& map, const Ref& r, const ColumnMap<Align>& aligns,
                const ColumnMap<Padding>& pads, bool restyle) const {
    const auto cells = cellsOf(r);
    const auto& merges = mergesOf(r);
    const auto& widths = widthsOf(r.section);
    if (restyle) map.Clear();
    for (int col = 0; col < ctx.numCols; ++col) {
      CellContext& c = Entry(map, col);
      c.Data = static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)]
                                                       : std::string_view();
      if (restyle) {
        const Align* a = aligns.Find(col);
        c.Align = a ? *a : Align();
        const Padding* p = pads.Find(col);
        c.Padding = p ? *p : Padding();
        c.Width = widths.Get(col);
      }
    }
    fillMerges(map, merges, restyle);
  }

  // Merge states are zero unless the line has a merge map; zeroes already in place stay.
  void fillMerges(ColumnMap<CellContext>& map, const ColumnMap<render::MergeState>& merges,
                  bool restyle) const {
    if (merges.Empty() && !restyle && !(&map == &content.Row.Current && currentMergesSet)) return;
    for (int col = 0; col < ctx.numCols; ++col) {
      const render::MergeState* ms = merges.Find(col);
      Entry(map, col).Merge = ms ? *ms : render::MergeState();
    }
    if (&map == &content.Row.Current) currentMergesSet = !merges.Empty();
  }

  // Every column of the adjacent line `r`: data, width and merge state only.
  void fillAdjacent(ColumnMap<CellContext>& map, const Ref& r) const {
    if (!r.valid) {
      map.Clear();
      return;
    }
    const auto cells = cellsOf(r);
    const auto& merges = mergesOf(r);
    const std::vector<int>& widths = plainWidths[r.section];
    for (int col = 0; col < ctx.numCols; ++col) {
      CellContext& c = Entry(map, col);
      c.Data = static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)]
                                                       : std::string_view();
      c.Width = widths[static_cast<size_t>(col)];
      if (merges.Empty()) {
        c.Merge = render::MergeState();
      } else {
        const render::MergeState* ms = merges.Find(col);
        c.Merge = ms ? *ms : render::MergeState();
      }
    }
  }

  // Puts the adjacent cells of `want` into `map` (holding `held`), taking them from whichever
  // of the maps already holds that line.
  void adjacentInto(ColumnMap<CellContext>& map, Ref& held, const Ref& want) {
    if (held == want && want.valid) return;
    if (want.valid) {
      ColumnMap<CellContext>* others[] = {&content.Row.Previous, &content.Row.Next, &spare};
      Ref* tags[] = {&prevHeld, &nextHeld, &spareHeld};
      for (int i = 0; i < 3; ++i) {
        if (others[i] == &map || !(*tags[i] == want)) continue;
        std::swap(map, *others[i]);
        std::swap(held, *tags[i]);
        return;
      }
    }
    fillAdjacent(map, want);
    held = want;
  }

  // Draws one content line (`renderLine`).
  void renderLine(const Ref& r, std::string_view location, const ColumnMap<Align>& aligns,
                  const ColumnMap<Padding>& pads) {
    const bool restyle = contentSection != r.section;
    if (restyle) {
      contentSection = r.section;
      content.Row.Position = PositionOf(r.section);
      content.Row.Widths = widthsOf(r.section);
      content.Row.ColMaxWidths = sectionConfig(r.section).ColMaxWidths;
      content.NormalizedWidths = ctx.widths.row;
      content.Level = LevelOf(r.section);
      content.HasFooter = r.section == kRow && ctx.footerLines.numLines > 0;
    }
    content.Row.Location = location;
    fillFull(content.Row.Current, r, aligns, pads, restyle);
    const Ref prev = prevOf(r);
    const Ref next = nextOf(r);
    // The line that was Next now becomes the one after the Previous slot's; keep it aside first.
    if (nextHeld.valid && !(nextHeld == next)) {
      std::swap(spare, content.Row.Next);
      std::swap(spareHeld, nextHeld);
    }
    adjacentInto(content.Row.Previous, prevHeld, prev);
    adjacentInto(content.Row.Next, nextHeld, next);
    content.IsSubRow = r.lineIdx > 0;

    // The renderer takes its text from the contexts; the line goes along as well. A row that
    // preparation left untouched is passed as stored.
    const auto cells = cellsOf(r);
    if (r.section == kRow && r.lineIdx == 0 && storedUnchanged(r.rowIdx, cells)) {
      ctx.renderer->Row(t.rows[static_cast<size_t>(r.rowIdx)], content);
      return;
    }
    auto& text = r.section == kRow ? rowText : headerText[0];
    text.resize(static_cast<size_t>(ctx.numCols));
    for (size_t i = 0; i < text.size(); ++i) {
      if (i < cells.size()) {
        text[i].assign(cells[i]);
      } else {
        text[i].clear();
      }
    }
    switch (r.section) {
      case kHeader:
        ctx.renderer->Header(headerText, content);
        break;
      case kRow:
        ctx.renderer->Row(rowText, content);
        break;
      case kFooter:
        ctx.renderer->Footer(headerText, content);
        break;
    }
  }

  // True when the one prepared line of row `r` is exactly its stored cells, all columns present.
  bool storedUnchanged(int r, std::span<const std::string_view> cells) const {
    const auto& row = t.rows[static_cast<size_t>(r)];
    if (ctx.rowLines[static_cast<size_t>(r)].numLines != 1 ||
        row.size() != static_cast<size_t>(ctx.numCols) || cells.size() != row.size()) {
      return false;
    }
    for (size_t i = 0; i < row.size(); ++i) {
      if (cells[i].data() != row[i].data() || cells[i].size() != row[i].size()) return false;
    }
    return true;
  }

  // A border or separator line between `current` (above) and the full cells of `below`.
  Formatting borderLine(Section position, std::string_view location, render::Level level) const {
    Formatting f;
    f.Row.Position = PositionOf(position);
    f.Row.Location = location;
    f.Row.Widths = ctx.widths.row;
    f.Level = level;
    return f;
  }
};

Status Table::Render() { return render(); }

Status Table::render() {
  ensureInitialized();
  // Whatever happens, the writer and the column count are back as they were afterwards.
  struct Restore {
    Table& t;
    std::shared_ptr<render::Writer> saved;
    ~Restore() {
      t.writer = saved;
      t.isBatchRenderNumColsSet = false;
    }
  } restore{*this, writer};
  if (!counters.empty()) writer = std::make_shared<FanOutWriter>(restore.saved, counters);
  // The renderer's operations report nothing; the pass watches its writer instead, so that an
  // output that refuses a line is not handed every remaining one.
  auto output = std::make_shared<render::StickyWriter>(writer);
  writer = output;

  if (config.Stream.Enable) {
    return Error("render called in streaming mode; use Start/Append/Close");
  }
  batchRenderNumCols = maxColumns();
  isBatchRenderNumColsSet = true;
  if (logger->Enabled()) {
    logger->Debug("render: " + std::to_string(batchRenderNumCols) + " columns, " +
                  std::to_string(headers.size()) + " header lines, " + std::to_string(rows.size()) +
                  " rows");
  }

  auto [ctxOwner, mctxOwner] = prepareContexts();
  renderContext& ctx = *ctxOwner;
  mergeContext& mctx = *mctxOwner;
  ctx.output = output.get();

  if (Status s = renderer->Start(writer); !s.ok()) {
    return Error::Wrap("renderer start failed", s.error());
  }
  // A section stops at a failed write, and the ones after it are not begun.
  renderHeader(ctx, mctx);
  if (output->failure().ok()) renderRow(ctx, mctx);
  if (output->failure().ok()) renderFooter(ctx, mctx);
  Status closed = renderer->Close();
  // A failed write is the pass's outcome, as the writer put it.
  if (!output->failure().ok()) {
    if (logger->Enabled()) logger->Debug("render failed: " + output->failure().error().message());
    return output->failure();
  }
  if (!closed.ok()) {
    Error e = Error::Wrap("renderer close failed", closed.error());
    if (logger->Enabled()) logger->Debug("render failed: " + e.message());
    return e;
  }
  hasPrinted = true;
  return OkStatus();
}

std::pair<std::unique_ptr<renderContext>, std::unique_ptr<mergeContext>> Table::prepareContexts() {
  auto ctx = std::make_unique<renderContext>();
  auto mctx = std::make_unique<mergeContext>();
  ctx->table = this;
  ctx->renderer = renderer;
  ctx->logger = logger;
  ctx->numCols = maxColumns();
  ctx->cfg = renderer->Config();

  // Rows: one pool for the whole pass; a cell that needs no change stays a view of the row.
  ctx->pool.cells.reserve(rows.size() * static_cast<size_t>(ctx->numCols) +
                          (headers.size() + footers.size()) * static_cast<size_t>(ctx->numCols));
  ctx->rowLines.reserve(rows.size());
  SectionPlan plan;
  for (const auto& row : rows) {
    const int n = static_cast<int>(row.size());
    if (plan.numCells != n) plan = planSection(config.Row, n);
    ctx->rowLines.push_back(prepareInto(row, config.Row, plan, ctx->pool));
  }

  std::tie(ctx->emptyColumns, ctx->visibleColCount) = getEmptyColumnInfo(*ctx, ctx->numCols);
  // Row merge maps stay absent: merging is off, and a row without a map reads as empty.

  // The stored header and footer are already prepared; the pass refers to their text.
  auto refer = [&](const OwnedLines& lines) {
    LineMatrix m;
    m.offset = ctx->pool.cells.size();
    m.numLines = static_cast<int>(lines.size());
    m.numCells = lines.empty() ? 0 : static_cast<int>(lines.front().size());
    for (const auto& line : lines) {
      for (int i = 0; i < m.numCells; ++i) {
        ctx->pool.cells.push_back(static_cast<size_t>(i) < line.size()
                                      ? std::string_view(line[static_cast<size_t>(i)])
                                      : std::string_view());
      }
    }
    return m;
  };
  ctx->headerLines = refer(headers);
  ctx->footerLines = refer(footers);

  calculateAndNormalizeWidths(*ctx);
  if (logger->Enabled()) {
    std::string line = "widths:";
    for (int j = 0; j < ctx->numCols; ++j) line += " " + std::to_string(ctx->widths.row.Get(j));
    logger->Debug(line);
  }

  prepareWithMerges(*ctx, ctx->headerLines);
  for (LineMatrix& m : ctx->rowLines) prepareWithMerges(*ctx, m);
  prepareFooter(*ctx);

  if (IsOn(config.Behavior.AutoHide) &&
      ctx->emptyColumns.size() == static_cast<size_t>(ctx->numCols)) {
    for (int j = 0; j < ctx->numCols; ++j) {
      if (!ctx->emptyColumns[static_cast<size_t>(j)]) continue;
      ctx->widths.header.Set(j, 0);
      ctx->widths.row.Set(j, 0);
      ctx->widths.footer.Set(j, 0);
    }
  }
  return std::make_pair(std::move(ctx), std::move(mctx));
}

bool Table::hasFooterElements() const {
  const CellPadding& pad = config.Footer.Padding;
  if (!footers.empty() || !pad.Global.Top.empty() || !pad.Global.Bottom.empty()) return true;
  return std::any_of(pad.PerColumn.begin(), pad.PerColumn.end(),
                     [](const Padding& p) { return !p.Bottom.empty(); });
}

void Table::prepareFooter(renderContext& ctx) {
  if (ctx.footerPrepared) return;
  // Without footer lines the footer takes the row widths, so the bottom border lines up.
  if (ctx.footerLines.numLines == 0) {
    for (int j = 0; j < ctx.numCols; ++j) ctx.widths.footer.Set(j, ctx.widths.row.Get(j));
  }
  ctx.footerPrepared = true;
}

void Table::renderHeader(renderContext& ctx, mergeContext& mctx) {
  if (ctx.headerLines.numLines == 0) return;
  LineDrawer d(*this, ctx, mctx);
  const auto aligns = buildAligns(config.Header);
  const auto pads = buildPadding(config.Header.Padding);
  const render::Rendition& rc = ctx.cfg;

  if (IsOn(rc.Borders.Top) && IsOn(rc.Settings.Lines.ShowTop)) {
    Formatting f = d.borderLine(kHeader, render::kLocationFirst, render::LevelHeader);
    f.Row.Widths = ctx.widths.header;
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
  for (int i = 0; i <= last; ++i) {
    const std::string_view location = i == 0 && !topPad         ? render::kLocationFirst
                                      : i == last && !bottomPad ? render::kLocationEnd
                                                                : render::kLocationMiddle;
    d.renderLine({kHeader, 0, i, true}, location, aligns, pads);
  }

  if (IsOn(rc.Settings.Lines.ShowHeaderLine) && (!rows.empty() || ctx.footerLines.numLines > 0)) {
    Formatting f = d.borderLine(kHeader, render::kLocationMiddle, render::LevelBody);
    const LineDrawer::Ref lastHeader{kHeader, 0, last, true};
    d.fillFull(f.Row.Current, lastHeader, aligns, pads, true);
    d.fillAdjacent(f.Row.Previous, d.prevOf(lastHeader));
    if (!rows.empty()) {
      d.fillFull(f.Row.Next, {kRow, 0, 0, true}, buildAligns(config.Row),
                 buildPadding(config.Row.Padding), true);
    } else {
      d.fillFull(f.Row.Next, {kFooter, 0, 0, true}, buildAligns(config.Footer),
                 buildPadding(config.Footer.Padding), true);
    }
    ctx.renderer->Line(f);
  }
}

void Table::renderRow(renderContext& ctx, mergeContext& mctx) {
  if (rows.empty()) return;
  LineDrawer d(*this, ctx, mctx);
  const auto aligns = buildAligns(config.Row);
  const auto pads = buildPadding(config.Row.Padding);
  const render::Rendition& rc = ctx.cfg;
  const bool footerElements = hasFooterElements();

  if (ctx.headerLines.numLines == 0 && !footerElements && IsOn(rc.Borders.Top) &&
      IsOn(rc.Settings.Lines.ShowTop)) {
    Formatting f = d.borderLine(kRow, render::kLocationFirst, render::LevelHeader);
    if (ctx.rowLines.front().numLines > 0) {
      const auto first = ctx.rowLines.front().Line(ctx.pool, 0);
      for (int col = 0; col < ctx.numCols; ++col) {
        CellContext& c = f.Row.Next.Slot(col);
        c.Data = static_cast<size_t>(col) < first.size() ? first[static_cast<size_t>(col)]
                                                         : std::string_view();
        c.Width = ctx.widths.row.Get(col);
        const render::MergeState* ms = d.mergesOf({kRow, 0, 0, true}).Find(col);
        c.Merge = ms ? *ms : render::MergeState();
      }
    }
    ctx.renderer->Line(f);
  }

  const bool topPad = !config.Row.Padding.Global.Top.empty();
  const bool bottomPad = !config.Row.Padding.Global.Bottom.empty();
  const bool trimLine = IsOn(config.Behavior.TrimLine);
  const int lastRow = static_cast<int>(rows.size()) - 1;
  for (int i = 0; i <= lastRow; ++i) {
    const LineMatrix& m = ctx.rowLines[static_cast<size_t>(i)];
    const int lastLine = m.numLines - 1;
    for (int k = 0; k <= lastLine; ++k) {
      if (trimLine && k > 0) {
        const auto cells = m.Line(ctx.pool, k);
        const bool blank = std::all_of(cells.begin(), cells.end(),
                                       [&](std::string_view c) { return Trimmer(c).empty(); });
        if (blank) continue;
      }
      const std::string_view location =
          i == 0 && k == 0 && !topPad && ctx.headerLines.numLines == 0 ? render::kLocationFirst
          : i == lastRow && k == lastLine && !bottomPad && !footerElements
              ? render::kLocationEnd
              : render::kLocationMiddle;
      d.renderLine({kRow, i, k, true}, location, aligns, pads);
      if (ctx.output && !ctx.output->failure().ok()) return;  // render() reports it
    }

    if (IsOn(rc.Settings.Separators.BetweenRows) && i != lastRow) {
      Formatting f = d.borderLine(kRow, render::kLocationMiddle, render::LevelBody);
      const LineDrawer::Ref left{kRow, i, lastLine, true};
      d.fillFull(f.Row.Current, left, aligns, pads, true);
      d.fillAdjacent(f.Row.Previous, d.prevOf(left));
      d.fillFull(f.Row.Next, {kRow, i + 1, 0, true}, aligns, pads, true);
      f.Row.ColMaxWidths = config.Row.ColMaxWidths;
      f.HasFooter = footerElements;
      ctx.renderer->Line(f);
    }
  }
}

void Table::renderFooter(renderContext& ctx, mergeContext& mctx) {
  prepareFooter(ctx);
  // Drawing footer lines and footer padding is not supported; such a table gets no bottom line.
  if (hasFooterElements()) return;
  const render::Rendition& rc = ctx.cfg;
  if ((rows.empty() && ctx.headerLines.numLines == 0) || !IsOn(rc.Borders.Bottom) ||
      !IsOn(rc.Settings.Lines.ShowBottom)) {
    return;
  }
  LineDrawer d(*this, ctx, mctx);
  LineDrawer::Ref last;
  Section section = kRow;
  if (!rows.empty()) {
    const int r = static_cast<int>(rows.size()) - 1;
    const int lines = ctx.rowLines.back().numLines;
    last = {kRow, r, lines > 0 ? lines - 1 : -1, true};
  } else {
    section = kHeader;
    last = {kHeader, 0, ctx.headerLines.numLines - 1, true};
  }
  const CellConfig& sc = section == kRow ? config.Row : config.Header;
  Formatting f = d.borderLine(section, render::kLocationEnd, render::LevelFooter);
  d.fillFull(f.Row.Current, last, buildAligns(sc), buildPadding(sc.Padding), true);
  d.fillAdjacent(f.Row.Previous, d.prevOf(last));
  f.Row.ColMaxWidths = config.Footer.ColMaxWidths;
  ctx.renderer->Line(f);
}

}  // namespace quorvane::table
