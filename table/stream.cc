// Streaming: a table whose rows are drawn as they are appended and never stored. Start fixes
// the column widths (Stream.Widths where set, else the header's) and draws the top border and
// the header; Append prepares one row into a pool that the next row reuses, fits it to those
// widths and draws it; Close draws the footer and the bottom border. Memory therefore stays
// flat however many rows pass through.
#include <algorithm>
#include <cstdint>
#include <string>

#include "base/internal/byte_scan.h"
#include "table/internal/caption.h"
#include "table/internal/context.h"
#include "table/internal/fan_out.h"
#include "table/table.h"
#include "table/width/cell_width.h"
#include "table/width/clusters.h"
#include "table/width/grapheme.h"

namespace quorvane::table {

struct Table::StreamState {
  std::shared_ptr<render::StickyWriter> output;
  bool fixed = false;              // widths fixed, top border and header drawn
  bool headerLinePending = false;  // the line under the header waits for what follows it
  bool closed = false;
  SectionPlan rowPlan;
  render::Rendition rc;  // the renderer's settings, read once at Start
  LinePool pool;
  // Line contexts styled once and reused, so that their maps keep their storage.
  render::Formatting rowLine;
  render::Formatting border;
  std::vector<std::string> text;
  std::vector<std::vector<std::string>> block{1};
};

Table::Table() = default;
Table::~Table() = default;

namespace {

using render::Formatting;

// The width of a content line as the line renderer draws it over `widths`.
int64_t LineWidth(const render::Rendition& rc, const render::ColumnMap<int>& widths, int numCols) {
  const int64_t column = rc.Symbols ? width::CellWidth(rc.Symbols->Column()) : 0;
  int64_t total = 0;
  int visible = 0;
  for (int i = 0; i < numCols; ++i) {
    if (widths.Get(i) < 1) continue;
    total += widths.Get(i);
    ++visible;
  }
  if (visible > 1 && IsOn(rc.Settings.Separators.BetweenColumns)) total += (visible - 1) * column;
  if (IsOn(rc.Borders.Left)) total += column;
  if (IsOn(rc.Borders.Right)) total += column;
  return total;
}

// The widest line of each column of a prepared matrix, padding included.
void Measure(const LineMatrix& m, const LinePool& pool, const CellPadding& padding,
             std::vector<int>& widths) {
  for (int k = 0; k < m.numLines; ++k) {
    const auto line = m.Line(pool, k);
    for (size_t i = 0; i < line.size() && i < widths.size(); ++i) {
      const Padding& p = padding.For(i);
      const int w =
          width::CellWidth(p.Left) + width::CellWidth(line[i]) + width::CellWidth(p.Right);
      widths[i] = std::max(widths[i], w);
    }
  }
}

// An error when a line of `m` (the lines of `what`) holds a character wider than its column's
// room (`limits`): a stream's columns cannot widen, and a cut would lose the character.
// `outcome` says what the refusal leaves out.
Status CheckCharacters(const LineMatrix& m, const LinePool& pool, const std::vector<int>& limits,
                       const std::string& what, std::string_view outcome) {
  for (int k = 0; k < m.numLines; ++k) {
    const auto line = m.Line(pool, k);
    for (size_t i = 0; i < line.size() && i < limits.size(); ++i) {
      if (IsPrintableAscii(line[i])) continue;  // every column has room for one
      const int widest = width::WidestCluster(line[i]);
      if (widest <= limits[i]) continue;
      return Error(what + ", column " + std::to_string(i) + " holds a character " +
                   std::to_string(widest) + " columns wide, but the column has room for " +
                   std::to_string(limits[i]) + "; " + std::string(outcome) +
                   " (widen the column with Stream.Widths)");
    }
  }
  return OkStatus();
}

// A stored header's or footer's section: its lines are prepared already; only fitting remains.
CellConfig FitOnly(CellConfig section) {
  section.Formatting.AutoFormat = State::kOff;
  return section;
}

}  // namespace

// `cells` prepared into `pool` under `section` and fitted to `plan`. Once a table is drawn its
// columns cannot widen, so the plan breaks a word longer than its column, as a batch table
// does at the same widths; only that word is broken.
LineMatrix Table::streamPrepare(std::span<const std::string> cells, const CellConfig& section,
                                const SectionPlan& plan, LinePool& pool) const {
  pool.cells.clear();
  pool.arena.clear();
  return prepareInto(cells, section, plan, pool);
}

Status Table::Start() {
  try {
    if (outputFormat != Format::kText && config.Stream.Enable) return startFormat();
    return start();
  } catch (const std::bad_alloc&) {
    stream.reset();
    return OutOfMemory();
  }
}

Status Table::Close() {
  try {
    if (outputFormat != Format::kText && config.Stream.Enable) return closeFormat();
    return close();
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

Status Table::start() {
  ensureInitialized();
  if (!config.Stream.Enable) {
    return Error("Start called on a batch table; use Render, or set Stream.Enable to stream");
  }
  if (stream) return Error("Start called twice; use Append to add rows and Close to finish");
  if (Status s = checkSettings(); !s.ok()) return s;
  if (Status s = checkStreamSettings(); !s.ok()) return s;
  if (Status s = checkMerging(true); !s.ok()) return s;
  const width::ScopedGraphemeMode graphemes(graphemeWidth);
  auto state = std::make_unique<StreamState>();
  state->output =
      std::make_shared<render::StickyWriter>(internal::Counted(writer, counters, config.Counter));
  if (Status s = renderer->Start(state->output); !s.ok()) {
    return Error::Wrap("renderer start failed", s.error());
  }
  state->rc = renderer->Config();
  stream = std::move(state);
  // With a header or fixed widths for every column the widths are known now; otherwise the
  // first row (or the footer) supplies the rest.
  const int fromHeader = headers.empty() ? 0 : static_cast<int>(headers.front().size());
  int fromWidths = 0;
  for (const auto& [col, w] : config.Stream.Widths.PerColumn) {
    if (w > 0) fromWidths = std::max(fromWidths, col + 1);
  }
  const int n = std::max(fromHeader, fromWidths);
  bool known = n > 0;
  for (int i = fromHeader; i < n && known; ++i) {
    known = MapperGet(config.Stream.Widths.PerColumn, i) > 0 || config.Stream.Widths.Global > 0;
  }
  if (known) {
    if (Status st = fixStream({}); !st.ok()) {
      stream.reset();
      return st;
    }
  }
  return stream->output->failure();
}

// Fixes the column count and widths, with `first` (a row or the footer) for what neither the
// stream widths nor the header give, then draws the caption above, the top border and the
// header. Refused, with nothing drawn and nothing fixed, when the header cannot fit them.
Status Table::fixStream(std::span<const std::string> first) {
  StreamState& s = *stream;
  const int fromHeader = headers.empty() ? 0 : static_cast<int>(headers.front().size());
  int n = std::max(fromHeader, static_cast<int>(first.size()));
  for (const auto& [col, w] : config.Stream.Widths.PerColumn) {
    if (w > 0) n = std::max(n, col + 1);
  }
  std::vector<int> header(static_cast<size_t>(n)), row(static_cast<size_t>(n));
  for (const auto& line : headers) {
    for (size_t i = 0; i < line.size(); ++i) {
      const Padding& p = config.Header.Padding.For(i);
      header[i] = std::max(header[i], width::CellWidth(p.Left) + width::CellWidth(line[i]) +
                                          width::CellWidth(p.Right));
    }
  }
  if (!first.empty()) {
    const SectionPlan open = planSection(config.Row, static_cast<int>(first.size()));
    Measure(prepareInto(first, config.Row, open, s.pool), s.pool, config.Row.Padding, row);
    s.pool.cells.clear();
    s.pool.arena.clear();
  }
  streamNumCols = n;
  streamWidths.Clear();
  for (int i = 0; i < n; ++i) {
    const size_t c = static_cast<size_t>(i);
    int w = MapperGet(config.Stream.Widths.PerColumn, i);
    if (w <= 0) w = config.Stream.Widths.Global;
    if (w <= 0) w = i < fromHeader ? header[c] : row[c];
    streamWidths.Set(i, std::max(1, w));
  }
  // One line must fit the size bound, or no row could be drawn; checked before the first border.
  if (const uint64_t line = static_cast<uint64_t>(LineWidth(s.rc, streamWidths, n)) + 1;
      line > sizeBound()) {
    streamWidths.Clear();
    return Error(ErrorKind::kLimit, "Stream.Widths: a line of " + std::to_string(line) +
                                        " bytes passes the limit of " +
                                        std::to_string(sizeBound()) + " bytes");
  }
  hasPrinted = true;  // from here on preparation fits cells to streamWidths
  s.fixed = true;
  s.rowPlan = streamPlan(config.Row);
  if (!headers.empty()) {
    if (Status st = streamSectionFits(headers, config.Header, "header", "nothing is drawn");
        !st.ok()) {
      hasPrinted = false;
      s.fixed = false;
      return st;
    }
  }
  styleStreamLine(s.rowLine, config.Row, render::kPositionRow, render::LevelBody);
  s.border = Formatting();
  s.border.Row.Widths = streamWidths;
  s.border.NormalizedWidths = streamWidths;
  streamOpening();
  return OkStatus();
}

// Draws the caption above, the top border and the header over the fixed widths.
void Table::streamOpening() {
  StreamState& s = *stream;
  const render::Rendition& rc = s.rc;
  if (internal::CaptionAbove(caption)) {
    (void)render::WriteLines(
        *s.output, internal::CaptionLines(
                       caption, static_cast<int>(LineWidth(rc, streamWidths, streamNumCols))));
  }
  if (IsOn(rc.Borders.Top) && IsOn(rc.Settings.Lines.ShowTop)) {
    streamBorder(headers.empty() ? render::kPositionRow : render::kPositionHeader,
                 render::kLocationFirst, render::LevelHeader);
  }
  if (!headers.empty()) {
    streamSection(headers, config.Header, render::kPositionHeader, render::LevelHeader);
    s.headerLinePending =
        IsOn(rc.Settings.Lines.ShowHeaderLine) && !IsOff(rc.Settings.Separators.ShowHeader);
  }
  headerRendered = true;
}

Table::SectionPlan Table::streamPlan(const CellConfig& section) const {
  SectionPlan plan;
  plan.numCells = streamNumCols;
  plan.breakLongWords = true;
  plan.limit.resize(static_cast<size_t>(streamNumCols));
  for (int i = 0; i < streamNumCols; ++i) {
    const Padding& pad = section.Padding.For(static_cast<size_t>(i));
    // At least 1: a limit of 0 would mean none, and the cell must still fit its column.
    plan.limit[static_cast<size_t>(i)] =
        std::max(1, calculateContentMaxWidth(i, section, width::CellWidth(pad.Left),
                                             width::CellWidth(pad.Right), true));
  }
  return plan;
}

// Draws one border line over the stream widths.
void Table::streamBorder(std::string_view position, std::string_view location,
                         render::Level level) {
  Formatting& f = stream->border;
  f.Row.Position = position;
  f.Row.Location = location;
  f.Level = level;
  renderer->Line(f);
}

// The part of a content line's context that its section decides: all but the cells' text.
void Table::styleStreamLine(Formatting& f, const CellConfig& section, std::string_view position,
                            render::Level level) const {
  const auto aligns = buildAligns(section);
  const auto pads = buildPadding(section.Padding);
  f = Formatting();
  f.Row.Position = position;
  f.Row.Location = render::kLocationMiddle;
  f.Row.Widths = streamWidths;
  f.NormalizedWidths = streamWidths;
  f.Row.ColMaxWidths = section.ColMaxWidths;
  f.Level = level;
  for (int i = 0; i < streamNumCols; ++i) {
    render::CellContext& cell = f.Row.Current.Slot(i);
    cell.Align = aligns.Get(i);
    cell.Padding = pads.Get(i);
    cell.Width = streamWidths.Get(i);
  }
}

// Draws one prepared line as a content line of the section `f` was styled for.
void Table::streamLine(std::span<const std::string_view> cells, const CellConfig& section,
                       Formatting& f) {
  StreamState& s = *stream;
  runCallbacks(section);
  s.text.resize(static_cast<size_t>(streamNumCols));
  for (int i = 0; i < streamNumCols; ++i) {
    const size_t c = static_cast<size_t>(i);
    s.text[c].assign(c < cells.size() ? cells[c] : std::string_view());
    f.Row.Current.Slot(i).Data = s.text[c];
  }
  const std::string_view position = f.Row.Position;
  if (position == render::kPositionRow) {
    renderer->Row(s.text, f);
  } else {
    s.block.front() = s.text;
    if (position == render::kPositionHeader) {
      renderer->Header(s.block, f);
    } else {
      renderer->Footer(s.block, f);
    }
  }
}

// Draws a stored header or footer, each of its lines fitted to the stream widths.
void Table::streamSection(const OwnedLines& stored, const CellConfig& section,
                          std::string_view position, render::Level level) {
  StreamState& s = *stream;
  const CellConfig fitOnly = FitOnly(section);
  const SectionPlan plan = streamPlan(fitOnly);
  Formatting f;
  styleStreamLine(f, section, position, level);
  for (const auto& line : stored) {
    const LineMatrix m = streamPrepare(line, fitOnly, plan, s.pool);
    for (int k = 0; k < m.numLines; ++k) streamLine(m.Line(s.pool, k), section, f);
  }
}

// An error when a line of a stored header or footer holds a character wider than its column.
Status Table::streamSectionFits(const OwnedLines& stored, const CellConfig& section,
                                const std::string& what, std::string_view outcome) {
  StreamState& s = *stream;
  const CellConfig fitOnly = FitOnly(section);
  const SectionPlan plan = streamPlan(fitOnly);
  for (const auto& line : stored) {
    const LineMatrix m = streamPrepare(line, fitOnly, plan, s.pool);
    if (Status st = CheckCharacters(m, s.pool, plan.limit, what, outcome); !st.ok()) return st;
  }
  return OkStatus();
}

void Table::streamPendingHeaderLine() {
  if (!stream->headerLinePending) return;
  stream->headerLinePending = false;
  streamBorder(render::kPositionHeader, render::kLocationMiddle, render::LevelBody);
}

Status Table::streamAppend(std::vector<std::string> cells) {
  if (outputFormat != Format::kText) return appendFormat(std::move(cells));
  if (!stream) return Error("Append called before Start on a streaming table; call Start first");
  const width::ScopedGraphemeMode graphemes(graphemeWidth);
  StreamState& s = *stream;
  if (s.closed) return Error("Append called after Close; the streamed table is finished");
  if (!s.output->failure().ok()) return s.output->failure();
  if (headerAfterStart) return Error("Header called after Start; set the header before Start");
  if (!s.fixed) {
    if (Status st = fixStream(cells); !st.ok()) return st;
  }
  if (config.Stream.StrictColumns && static_cast<int>(cells.size()) != streamNumCols) {
    return Error("row has " + std::to_string(cells.size()) + " cells but the table has " +
                 std::to_string(streamNumCols) + " columns (Stream.StrictColumns)");
  }
  // The table never widens once drawn: cells past its columns are dropped, missing ones empty.
  cells.resize(static_cast<size_t>(streamNumCols));

  const LineMatrix m = streamPrepare(cells, config.Row, s.rowPlan, s.pool);
  if (Status st = CheckCharacters(m, s.pool, s.rowPlan.limit,
                                  "Append: row " + std::to_string(streamRowCounter + 1),
                                  "nothing of the row is written");
      !st.ok()) {
    return st;
  }
  const render::Rendition& rc = s.rc;
  // Each row is held to the size bound, as a batch table is as a whole.
  const uint64_t rowBytes = static_cast<uint64_t>(m.numLines) *
                            (static_cast<uint64_t>(LineWidth(rc, streamWidths, streamNumCols)) + 1);
  if (rowBytes > sizeBound()) {
    return Error(ErrorKind::kLimit, "Append: row " + std::to_string(streamRowCounter + 1) +
                                        " of at least " + std::to_string(rowBytes) +
                                        " bytes, past the limit of " +
                                        std::to_string(sizeBound()) +
                                        " bytes; nothing of the row is written");
  }
  if (firstRowRendered) {
    if (IsOn(rc.Settings.Separators.BetweenRows)) {
      streamBorder(render::kPositionRow, render::kLocationMiddle, render::LevelBody);
    }
  } else {
    streamPendingHeaderLine();
  }
  const bool trimLine = IsOn(config.Behavior.TrimLine);
  for (int k = 0; k < m.numLines; ++k) {
    const auto line = m.Line(s.pool, k);
    if (trimLine && k > 0 && std::all_of(line.begin(), line.end(), [&](std::string_view c) {
          return Trimmer(c).empty();
        })) {
      continue;
    }
    streamLine(line, config.Row, s.rowLine);
  }
  firstRowRendered = true;
  ++streamRowCounter;
  return s.output->failure();
}

Status Table::close() {
  ensureInitialized();
  if (!config.Stream.Enable) return Error("Close called on a batch table; use Render");
  if (!stream) return Error("Close called before Start; call Start first");
  const width::ScopedGraphemeMode graphemes(graphemeWidth);
  StreamState& s = *stream;
  if (s.closed) return Error("Close called twice; the streamed table is finished");
  s.closed = true;
  if (headerAfterStart) return Error("Header called after Start; set the header before Start");
  Status refused;
  if (!s.fixed && (!footers.empty() || !headers.empty())) {
    refused = fixStream(footers.empty() ? std::span<const std::string>() : footers.front());
  }
  // A footer that cannot fit is left out; the table is still closed below its rows.
  bool footer = !footers.empty() && s.fixed;
  if (footer) {
    refused = streamSectionFits(footers, config.Footer, "footer", "the table is closed without it");
    footer = refused.ok();
  }
  if (s.fixed && s.output->failure().ok()) {
    const render::Rendition& rc = s.rc;
    if (footer) {
      if (firstRowRendered) {
        if (IsOn(rc.Settings.Lines.ShowFooterLine) && !IsOff(rc.Settings.Separators.ShowFooter)) {
          streamBorder(render::kPositionFooter, render::kLocationMiddle, render::LevelFooter);
        }
      } else {
        streamPendingHeaderLine();
      }
      streamSection(footers, config.Footer, render::kPositionFooter, render::LevelFooter);
      streamFooterLines = static_cast<int>(footers.size());
    }
    if (IsOn(rc.Borders.Bottom) && IsOn(rc.Settings.Lines.ShowBottom)) {
      streamBorder(footer ? render::kPositionFooter : render::kPositionRow, render::kLocationEnd,
                   render::LevelFooter);
    }
    if (internal::HasCaption(caption) && !internal::CaptionAbove(caption)) {
      (void)render::WriteLines(
          *s.output, internal::CaptionLines(
                       caption, static_cast<int>(LineWidth(rc, streamWidths, streamNumCols))));
    }
  }
  Status closed = renderer->Close();
  (void)s.output->Flush();  // a failure to flush is kept as the stream's failed write
  // The pool's memory goes now; the state stays to refuse later calls.
  s.pool = LinePool();
  if (!s.output->failure().ok()) return s.output->failure();
  if (!closed.ok()) return Error::Wrap("renderer close failed", closed.error());
  return refused;
}

}  // namespace quorvane::table
