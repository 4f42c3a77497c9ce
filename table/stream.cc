// Streaming: a table whose rows are drawn as they are appended and never stored. Start fixes
// the column widths (Stream.Widths where set, else the header's) and draws the top border and
// the header; Append prepares one row into a pool that the next row reuses, fits it to those
// widths and draws it; Close draws the footer and the bottom border. Memory therefore stays
// flat however many rows pass through.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/internal/byte_scan.h"
#include "table/internal/caption.h"
#include "table/internal/content_lines.h"
#include "table/internal/context.h"
#include "table/internal/decimal.h"
#include "table/internal/fan_out.h"
#include "table/internal/merge.h"
#include "table/internal/prepare.h"
#include "table/internal/sections.h"
#include "table/internal/settings.h"
#include "table/internal/stream.h"
#include "table/internal/validate.h"
#include "table/table.h"
#include "table/width/cell_width.h"
#include "table/width/clusters.h"
#include "table/width/grapheme.h"

namespace quorvane::table {

namespace internal {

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

// A character wider than its column's room: a stream's columns cannot widen, and a cut would
// lose the character.
struct TooWide {
  size_t col = 0;
  int widest = 0;
  int room = 0;
};

// The first character of `m` wider than its column's room (`limits`), if any.
std::optional<TooWide> FindTooWide(const LineMatrix& m, const LinePool& pool,
                                   const std::vector<int>& limits) {
  if (m.withinLimits) return std::nullopt;
  for (int k = 0; k < m.numLines; ++k) {
    const auto line = m.Line(pool, k);
    for (size_t i = 0; i < line.size() && i < limits.size(); ++i) {
      if (IsPrintableAscii(line[i])) continue;  // every column has room for one
      // No character is wider than its line: a line that fits its room needs no search.
      if (width::CellWidth(line[i]) <= limits[i]) continue;
      const int widest = width::WidestCluster(line[i]);
      if (widest > limits[i]) return TooWide{i, widest, limits[i]};
    }
  }
  return std::nullopt;
}

// Per column of a decimal stream, how far from the right of its room the point stays: fixed by
// the column's number precision, else -1 until its first number says.
std::vector<int> PointPlaces(const CellConfig& row, int numCols) {
  std::vector<int> places(static_cast<size_t>(numCols), -1);
  for (size_t c = 0; c < places.size(); ++c) {
    const int precision = row.Numbers.For(c).Precision;
    if (precision >= 0) places[c] = precision == 0 ? 0 : 1 + std::min(precision, kMaxPrecision);
  }
  return places;
}

// By section position, whether some column of the section, of `numCols`, is decimal.
std::array<bool, 3> DecimalSections(const Settings& settings, int numCols) {
  std::array<bool, 3> decimal{};
  for (const render::Position p :
       {render::kPositionHeader, render::kPositionRow, render::kPositionFooter}) {
    bool& any = decimal[static_cast<size_t>(p)];
    for (int c = 0; c < numCols && !any; ++c) {
      any = settings.Resolved(p).IsDecimal(static_cast<size_t>(c));
    }
  }
  return decimal;
}

// The refusal of a row whose cell count Stream.StrictColumns does not take.
Error CellCountError(size_t cells, int columns) {
  return Error(ErrorKind::kInvalidArgument,
               "row has " + std::to_string(cells) + " cells but the table has " +
                   std::to_string(columns) + " columns (Stream.StrictColumns)");
}

// The refusal of `found` in a line of `what`; `outcome` says what the refusal leaves out.
Error TooWideError(const TooWide& found, std::string_view what, std::string_view outcome) {
  return Error(ErrorKind::kInvalidArgument,
               std::string(what) + ", column " + std::to_string(found.col) +
               " holds a character " + std::to_string(found.widest) +
               " columns wide, but the column has room for " + std::to_string(found.room) +
               "; " + std::string(outcome) + " (widen the column with Stream.Widths)");
}

// A stored header's or footer's section: its lines are prepared already; only fitting remains.
CellConfig FitOnly(CellConfig section) {
  section.Formatting.AutoFormat = State::kOff;
  return section;
}

// `cells` prepared into `pool`, emptied first, under `config`'s row section and fitted to
// `plan`. Once a table is drawn its columns cannot widen, so the plan breaks a word longer than
// its column, as a batch table does at the same widths; only that word is broken.
LineMatrix PrepareRow(const Config& config, std::span<const std::string_view> cells,
                      const SectionPlan& plan, LinePool& pool) {
  pool.cells.clear();
  if (!pool.arena.empty()) pool.arena.clear();
  return PrepareInto(config, cells, config.Row, plan, pool);
}

// The plan that fits a section's cells to the stream's widths.
SectionPlan StreamPlan(const StreamState& s, const CellConfig& section) {
  SectionPlan plan;
  plan.numCells = s.numCols;
  plan.breakLongWords = true;
  plan.limit.resize(static_cast<size_t>(s.numCols));
  for (int i = 0; i < s.numCols; ++i) {
    const Padding& pad = section.Padding.For(static_cast<size_t>(i));
    // At least 1: a limit of 0 would mean none, and the cell must still fit its column.
    plan.limit[static_cast<size_t>(i)] =
        std::max(1, s.widths.Get(i) - width::CellWidth(pad.Left) - width::CellWidth(pad.Right));
  }
  return plan;
}

// The content-line style of a stream's section; `aligns` and `pads` are filled for it.
SectionStyle StreamStyle(const StreamState& s, render::Position position, render::Level level,
                         render::ColumnMap<Align>& aligns, render::ColumnMap<Padding>& pads) {
  const CellConfig& section = s.settings.Section(position);
  aligns = DrawnAligns(s.settings.Resolved(position), s.numCols);
  pads = PaddingOf(section.Padding, s.numCols);
  return {position, level, &section, &s.widths, &aligns, &pads, s.numCols, false};
}

// The places in Sections() of the sections a stream draws from what the table stores, in
// order: those before the rows (`afterRows` false) or those after them.
std::vector<size_t> GivenSections(bool afterRows) {
  const auto sections = Sections();
  std::vector<size_t> places;
  bool past = false;
  for (size_t i = 0; i < sections.size(); ++i) {
    if (sections[i]->given == nullptr) {
      past = true;
    } else if (past == afterRows) {
      places.push_back(i);
    }
  }
  return places;
}

// The rows' drawer: the one section a stream draws at each Append (the list holds exactly one).
const SectionDrawer& RowDrawer() {
  const auto sections = Sections();
  return **std::find_if(sections.begin(), sections.end(),
                        [](const SectionDrawer* section) { return section->given == nullptr; });
}

// The column count the sections before the rows give: the cells of their first lines.
int GivenColumns(const Stored& stored) {
  int n = 0;
  for (const size_t i : GivenSections(false)) {
    const OwnedLines& lines = *Sections()[i]->given(stored);
    if (!lines.empty()) n = std::max(n, static_cast<int>(lines.front().size()));
  }
  return n;
}

// Whether the table stores lines for any section a stream draws from them.
bool AnyGiven(const Stored& stored) {
  for (const SectionDrawer* section : Sections()) {
    if (section->given != nullptr && !section->given(stored)->empty()) return true;
  }
  return false;
}

// The first line of the first section after the rows that has lines; none when none has.
std::vector<std::string_view> FirstLineAfterRows(const Stored& stored) {
  for (const size_t i : GivenSections(true)) {
    const OwnedLines& lines = *Sections()[i]->given(stored);
    if (!lines.empty()) return {lines.front().begin(), lines.front().end()};
  }
  return {};
}

// Prepares a stored section's lines, each fitted to the stream widths, into `lines` (in the
// stream's section pool) for its drawer; an error, with nothing kept, when a line holds a
// character wider than its column.
Status PrepareSection(StreamState& s, const OwnedLines& stored, const SectionDrawer& section,
                      std::vector<LineMatrix>& lines, std::string_view outcome) {
  const CellConfig fitOnly = FitOnly(s.settings.Section(section.position));
  const SectionPlan plan = StreamPlan(s, fitOnly);
  lines.clear();
  for (const auto& line : stored) {
    lines.push_back(PrepareInto(s.settings.config, line, fitOnly, plan, s.sectionPool));
    if (auto found = FindTooWide(lines.back(), s.sectionPool, plan.limit)) {
      lines.clear();
      return TooWideError(*found, section.name, outcome);
    }
  }
  return OkStatus();
}

// Prepares the sections before the rows (`afterRows` false) or after them from what the table
// stores. Before the rows a section that cannot fit refuses them all, with nothing kept; after
// them it is left out, and the first such refusal is returned.
Status PrepareGivenSections(StreamState& s, const Stored& stored, bool afterRows) {
  const std::vector<size_t> places = GivenSections(afterRows);
  s.sectionPool = LinePool();
  s.prepared.resize(Sections().size());
  Status refused;
  for (const size_t i : places) {
    const SectionDrawer& section = *Sections()[i];
    Status st = PrepareSection(s, *section.given(stored), section, s.prepared[i],
                               afterRows ? "the table is closed without it" : "nothing is drawn");
    if (st.ok()) continue;
    if (!afterRows) {
      for (const size_t j : places) s.prepared[j].clear();
      return st;
    }
    refused.Update(std::move(st));
  }
  return refused;
}

// Draws, in their order, the sections before the rows (`afterRows` false) or after them, each
// from the lines prepared for it.
void DrawGivenSections(StreamState& s, bool afterRows) {
  for (const size_t i : GivenSections(afterRows)) {
    Sections()[i]->stream(s, s.sectionPool, s.prepared[i]);
  }
}

// The position of the first (`last` false) or the last section among `places` with prepared
// lines; the rows' when none has any. A stream's top and bottom borders go there.
render::Position EdgeSection(const StreamState& s, const std::vector<size_t>& places, bool last) {
  render::Position edge = render::kPositionRow;
  for (const size_t i : places) {
    if (s.prepared[i].empty()) continue;
    edge = Sections()[i]->position;
    if (!last) break;
  }
  return edge;
}

// The widest line of each of `n` columns in the sections before the rows, padding included.
std::vector<int> GivenWidths(const Settings& settings, const Stored& stored, int n) {
  std::vector<int> widths(static_cast<size_t>(n));
  for (const size_t place : GivenSections(false)) {
    const SectionDrawer& section = *Sections()[place];
    const CellPadding& padding = settings.Section(section.position).Padding;
    for (const auto& line : *section.given(stored)) {
      for (size_t i = 0; i < line.size() && i < widths.size(); ++i) {
        const Padding& p = padding.For(i);
        widths[i] = std::max(widths[i], width::CellWidth(p.Left) + width::CellWidth(line[i]) +
                                            width::CellWidth(p.Right));
      }
    }
  }
  return widths;
}

// Draws the caption above, the top border and the sections before the rows (prepared by
// PrepareGivenSections) over the fixed widths.
void DrawOpening(StreamState& s) {
  const render::Rendition& rc = s.rc;
  if (CaptionAbove(s.settings.caption)) {
    (void)render::WriteLines(*s.output,
                             CaptionLines(s.settings.caption, static_cast<int>(s.lineWidth)));
  }
  const std::vector<size_t> before = GivenSections(false);
  if (IsOn(rc.Borders.Top) && IsOn(rc.Settings.Lines.ShowTop)) {
    StreamBorder(s, EdgeSection(s, before, false), render::kLocationFirst, render::LevelHeader);
  }
  DrawGivenSections(s, false);
  // Drawn once: their lines are not kept.
  for (const size_t i : before) s.prepared[i].clear();
}

// Fixes the column count and widths, with `first` (a row, or the first line after the rows) for
// what neither the stream widths nor the sections before the rows give, then draws the caption
// above, the top border and those sections. Refused, with nothing drawn and nothing fixed, when
// one of them cannot fit the widths.
Status FixStream(StreamState& s, const Stored& stored, std::span<const std::string_view> first) {
  const Config& config = s.settings.config;
  const int fromGiven = GivenColumns(stored);
  int n = std::max(fromGiven, static_cast<int>(first.size()));
  for (const auto& [col, w] : config.Stream.Widths.PerColumn) {
    if (w > 0) n = std::max(n, col + 1);
  }
  const std::vector<int> given = GivenWidths(s.settings, stored, n);
  std::vector<int> row(static_cast<size_t>(n));
  if (!first.empty()) {
    const auto open = PlanSection(config, config.Row, static_cast<int>(first.size()));
    Measure(PrepareInto(config, first, config.Row, open, s.pool), s.pool, config.Row.Padding, row);
    s.pool.cells.clear();
    s.pool.arena.clear();
  }
  render::ColumnMap<int> widths;
  for (int i = 0; i < n; ++i) {
    const size_t c = static_cast<size_t>(i);
    int w = MapperGet(config.Stream.Widths.PerColumn, i);
    if (w <= 0) w = config.Stream.Widths.Global;
    if (w <= 0) w = i < fromGiven ? given[c] : row[c];
    widths.Set(i, std::max(1, w));
  }
  // One line must fit the size bound, or no row could be drawn; checked before the first border.
  if (const uint64_t line = static_cast<uint64_t>(LineWidth(s.rc, widths, n)) + 1;
      line > s.settings.sizeBound) {
    return Error(ErrorKind::kResourceExhausted, "Stream.Widths: a line of " + std::to_string(line) +
                                        " bytes passes the limit of " +
                                        std::to_string(s.settings.sizeBound) + " bytes");
  }
  s.numCols = n;
  s.widths = std::move(widths);
  s.pointFraction = PointPlaces(config.Row, n);
  s.decimal = DecimalSections(s.settings, n);
  s.lineWidth = LineWidth(s.rc, s.widths, s.numCols);
  if (Status st = PrepareGivenSections(s, stored, false); !st.ok()) {
    s.widths.Clear();
    s.numCols = 0;
    s.lineWidth = 0;
    return st;
  }
  s.fixed = true;
  s.rowPlan = StreamPlan(s, config.Row);
  render::ColumnMap<Align> aligns;
  render::ColumnMap<Padding> pads;
  s.rowLines.emplace(*s.renderer,
                     StreamStyle(s, render::kPositionRow, render::LevelBody, aligns, pads));
  s.border = Formatting();
  s.border.Row.Widths = s.widths;
  DrawOpening(s);
  return OkStatus();
}

// The closing lines of a fixed stream: the sections after the rows (those that fit), the bottom
// border, and a caption below.
void DrawClosing(StreamState& s) {
  const render::Rendition& rc = s.rc;
  DrawGivenSections(s, true);
  if (IsOn(rc.Borders.Bottom) && IsOn(rc.Settings.Lines.ShowBottom)) {
    StreamBorder(s, EdgeSection(s, GivenSections(true), true), render::kLocationEnd,
                 render::LevelFooter);
  }
  const Caption& caption = s.settings.caption;
  if (HasCaption(caption) && !CaptionAbove(caption)) {
    (void)render::WriteLines(*s.output, CaptionLines(caption, static_cast<int>(s.lineWidth)));
  }
}

}  // namespace

Status StartStream(Settings settings, const Stored& stored, const DrawTools& tools,
                   std::unique_ptr<StreamState>& out) {
  if (Status s = CheckStreamSettings(settings); !s.ok()) return s;
  if (Status s = CheckMerging(settings.config, true); !s.ok()) return s;
  const width::ScopedGraphemeMode graphemes(settings.graphemeWidth);
  auto state = std::make_unique<StreamState>();
  state->settings = std::move(settings);
  state->renderer = tools.renderer;
  const Config& config = state->settings.config;
  state->output =
      std::make_shared<render::StickyWriter>(Counted(tools.writer, tools.counters, config.Counter));
  if (Status s = state->renderer->Start(state->output); !s.ok()) {
    return Error::Wrap("renderer start failed", s.error());
  }
  state->rc = state->renderer->Config();
  const CellWidth streamWidths = config.Stream.Widths;
  out = std::move(state);
  // With the sections before the rows (the header) or fixed widths giving every column the widths
  // are known now; otherwise the first row (or the first line after the rows) supplies the rest.
  const int fromGiven = GivenColumns(stored);
  int fromWidths = 0;
  for (const auto& [col, w] : streamWidths.PerColumn) {
    if (w > 0) fromWidths = std::max(fromWidths, col + 1);
  }
  const int n = std::max(fromGiven, fromWidths);
  bool known = n > 0;
  for (int i = fromGiven; i < n && known; ++i) {
    known = MapperGet(streamWidths.PerColumn, i) > 0 || streamWidths.Global > 0;
  }
  if (known) {
    if (Status st = FixStream(*out, stored, {}); !st.ok()) {
      out.reset();
      return st;
    }
  }
  return out->output->failure();
}

void NoteHeaderGiven(StreamState& s) {
  // A streamed header is drawn once; the next Append or Close reports a later one.
  if (s.fixed) s.lateHeader = true;
}

std::span<const std::string_view> StreamDecimal(StreamState& s,
                                                std::span<const std::string_view> line,
                                                render::Position position) {
  if (!s.decimal[static_cast<size_t>(position)]) return line;
  const CellConfig& section = s.settings.Section(position);
  const SectionSettings& resolved = s.settings.Resolved(position);
  bool padded = false;
  for (size_t c = 0; c < line.size() && c < s.pointFraction.size(); ++c) {
    if (!resolved.IsDecimal(c)) continue;
    const Padding& p = section.Padding.For(c);
    const int room = s.widths.Get(static_cast<int>(c)) - width::CellWidth(p.Left) -
                     width::CellWidth(p.Right);
    const DecimalPad pad = StreamPad(ShapeOf(line[c]), room, s.pointFraction[c]);
    if (pad.right <= 0) continue;
    if (!padded) {
      s.decimalLine.assign(line.begin(), line.end());
      s.decimalText.resize(line.size());
      padded = true;
    }
    s.decimalText[c].assign(line[c]);
    s.decimalText[c].append(static_cast<size_t>(pad.right), ' ');
    s.decimalLine[c] = s.decimalText[c];
  }
  return padded ? std::span<const std::string_view>(s.decimalLine) : line;
}

void StreamBorder(StreamState& s, render::Position position, render::Location location,
                  render::Level level) {
  Formatting& f = s.border;
  f.Row.Position = position;
  f.Row.Location = location;
  f.Level = level;
  s.renderer->Line(f);
}

void StreamSectionLines(StreamState& s, render::Position position, render::Level level,
                        const LinePool& pool, std::span<const LineMatrix> lines) {
  render::ColumnMap<Align> aligns;
  render::ColumnMap<Padding> pads;
  ContentLines drawer(*s.renderer, StreamStyle(s, position, level, aligns, pads));
  for (const LineMatrix& m : lines) {
    for (int k = 0; k < m.numLines; ++k) {
      drawer.Draw(render::kLocationMiddle, StreamDecimal(s, m.Line(pool, k), position));
    }
  }
}

void StreamWaitingLine(StreamState& s) {
  if (!s.waitingLine) return;
  const BorderAt at = *s.waitingLine;
  s.waitingLine.reset();
  StreamBorder(s, at.position, at.location, at.level);
}

Status AppendToStream(StreamState& s, const Stored& stored, std::vector<std::string_view>& cells) {
  const Config& config = s.settings.config;
  const width::ScopedGraphemeMode graphemes(s.settings.graphemeWidth);
  if (s.closed) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Append called after Close; the streamed table is finished");
  }
  if (!s.output->failure().ok()) return s.output->failure();
  if (s.lateHeader) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Header called after Start; set the header before Start");
  }
  if (!s.fixed) {
    if (Status st = FixStream(s, stored, cells); !st.ok()) return st;
  }
  if (config.Stream.StrictColumns && static_cast<int>(cells.size()) != s.numCols) {
    return CellCountError(cells.size(), s.numCols);
  }
  // The table never widens once drawn: cells past its columns are dropped, missing ones empty.
  cells.resize(static_cast<size_t>(s.numCols));

  const LineMatrix m = PrepareRow(config, cells, s.rowPlan, s.pool);
  if (auto found = FindTooWide(m, s.pool, s.rowPlan.limit)) {
    return TooWideError(*found, "Append: row " + std::to_string(s.rowCount + 1),
                        "nothing of the row is written");
  }
  // Each row is held to the size bound, as a batch table is as a whole.
  const uint64_t rowBytes =
      static_cast<uint64_t>(m.numLines) * (static_cast<uint64_t>(s.lineWidth) + 1);
  if (rowBytes > s.settings.sizeBound) {
    return Error(ErrorKind::kResourceExhausted, "Append: row " + std::to_string(s.rowCount + 1) +
                                        " of at least " + std::to_string(rowBytes) +
                                        " bytes, past the limit of " +
                                        std::to_string(s.settings.sizeBound) +
                                        " bytes; nothing of the row is written");
  }
  RowDrawer().stream(s, s.pool, std::span<const LineMatrix>(&m, 1));
  ++s.rowCount;
  return s.output->failure();
}

Status CloseStream(StreamState& s, const Stored& stored) {
  const width::ScopedGraphemeMode graphemes(s.settings.graphemeWidth);
  if (s.closed) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Close called twice; the streamed table is finished");
  }
  s.closed = true;
  if (s.lateHeader) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Header called after Start; set the header before Start");
  }
  Status refused;
  if (!s.fixed && AnyGiven(stored)) refused = FixStream(s, stored, FirstLineAfterRows(stored));
  // A section after the rows that cannot fit is left out; the table is still closed below them.
  if (s.fixed) refused.Update(PrepareGivenSections(s, stored, true));
  if (s.fixed && s.output->failure().ok()) DrawClosing(s);
  Status closed = s.renderer->Close();
  (void)s.output->Flush();  // a failure to flush is kept as the stream's failed write
  // The pools' memory goes now; the state stays to refuse later calls.
  s.pool = LinePool();
  s.sectionPool = LinePool();
  for (auto& lines : s.prepared) lines.clear();
  Status outcome = DrawingOutcome(s.output->failure(), closed);
  outcome.Update(std::move(refused));
  return outcome;
}

}  // namespace internal

Status Table::Start() {
  try {
    if (outputFormat != Format::kText && config.Stream.Enable) return startFormat();
    ensureInitialized();
    if (!config.Stream.Enable) {
      return Error(ErrorKind::kFailedPrecondition,
                   "Start called on a batch table; use Render, or set Stream.Enable to stream");
    }
    if (stream) {
      return Error(ErrorKind::kFailedPrecondition,
                   "Start called twice; use Append to add rows and Close to finish");
    }
    // Everything the stream reads until Close, resolved once.
    internal::Settings settings = resolveSettings();
    if (Status s = checkSettings(settings); !s.ok()) return s;
    return internal::StartStream(std::move(settings), stored, drawTools(), stream);
  } catch (const std::bad_alloc&) {
    stream.reset();
    return OutOfMemory();
  }
}

Status Table::Close() {
  try {
    if (outputFormat != Format::kText && config.Stream.Enable) return closeFormat();
    ensureInitialized();
    if (!config.Stream.Enable) {
      return Error(ErrorKind::kFailedPrecondition, "Close called on a batch table; use Render");
    }
    if (!stream) {
      return Error(ErrorKind::kFailedPrecondition, "Close called before Start; call Start first");
    }
    return internal::CloseStream(*stream, stored);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

}  // namespace quorvane::table
