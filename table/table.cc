// Creation of a table, options, and the small table-wide helpers.
#include "table/table.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/system.h"
#include "base/terminal_safe.h"
#include "base/terminal_width.h"
#include "table/internal/draw.h"
#include "table/internal/prepare.h"
#include "table/internal/settings.h"
#include "table/internal/stream.h"
#include "table/render/blueprint.h"
#include "table/width/east_asian.h"
#include "table/width/grapheme.h"
#include "table/width/internal/east_asian_detect.h"

namespace quorvane::table {

namespace {

// The preprocessor picks the name, so it tells what the program was built for and not the machine
// it runs on: a 32-bit x86 build reports "386" on a 64-bit processor too.
std::string_view Architecture() {
#if defined(__x86_64__)
  return "amd64";
#elif defined(__i386__)
  return "386";
#elif defined(__aarch64__)
  return "arm64";
#elif defined(__arm__)
  return "arm";
#else
  return "unknown";
#endif
}

}  // namespace

// Defined here and not in the header, which only forward-declares the stream state: destroying the
// unique_ptr that owns it needs the complete type.
Table::Table() = default;
Table::~Table() = default;

std::unique_ptr<Table> NewTable(std::shared_ptr<render::Writer> writer,
                                std::span<const Option> options) {
  auto t = std::make_unique<Table>();
  t->writer = std::move(writer);
  t->renderer = render::NewBlueprint();
  t->config = defaultConfig();
  // Runs last, so that the options act on a table that already has its writer, renderer and
  // default configuration, and can replace them.
  t->Options(options);
  return t;
}

std::unique_ptr<Table> NewWriter(std::shared_ptr<render::Writer> writer) {
  return NewTable(std::move(writer));
}

// The log is silent while the options run, because one of them may change config.Debug; only the
// final value decides. With Debug on, every call records the diagnostics again. The renderer gets
// the logger a second time since an option may have put in another renderer.
Table& Table::Options(std::span<const Option> options) {
  if (!logger) startTrace();
  logger->Enable(false);
  if (renderer) renderer->Logger(logger);
  for (const Option& opt : options) {
    // Calling an empty std::function throws, so empty options are skipped.
    if (opt) opt(*this);
  }
  logger->Enable(config.Debug);
  writeDiagnostics();
  if (renderer) renderer->Logger(logger);
  return *this;
}

// The debug trace goes to memory only: nothing of it may reach the table's output.
void Table::startTrace() {
  // The table keeps the memory logger itself as well, because Trace() reads the recorded text back
  // from it.
  trace = std::make_shared<render::MemoryLogger>();
  logger = trace->Named("table");
}

void Table::writeDiagnostics() {
  // The environment snapshot is only taken when someone will read it.
  if (!logger->Enabled()) return;
  // hardware_concurrency may return 0, which means the count is unknown.
  logger->Debug(std::string("compiler=") + __VERSION__ + " os=" +
                std::string(width::internal::Debugging().os) + " arch=" + std::string(Architecture()) +
                " cpus=" + std::to_string(std::thread::hardware_concurrency()));
  const System& system = RealSystem();
  logger->Debug("LC_CTYPE=" + system.Getenv("LC_CTYPE") + " LANG=" + system.Getenv("LANG") +
                " TERM=" + system.Getenv("TERM") +
                " TERM_PROGRAM=" + system.Getenv("TERM_PROGRAM"));
  const width::internal::DebugInfo d = width::internal::Debugging();
  logger->Debug(std::string("eastAsian=") + (d.eastAsian ? "true" : "false") + " mode=" + d.mode +
                " LC_ALL=" + d.lcAll + " LC_CTYPE=" + d.lcCtype + " LANG=" + d.lang +
                " RUNEWIDTH_EASTASIAN=" + d.runewidthEastAsian + " TERM=" + d.term +
                " TERM_PROGRAM=" + d.termProgram + " locale=" + d.locale +
                " cjkLocale=" + (d.cjkLocale ? "true" : "false") +
                " modern=" + (d.modernEnvironment ? "true" : "false"));
}

Option WithRenderer(std::shared_ptr<render::Renderer> renderer) {
  // The captured pointer is copied, not moved, so one Option can be applied to several tables,
  // which then share the renderer. A null pointer is accepted here; ensureInitialized later puts a
  // blueprint renderer in its place.
  return [renderer = std::move(renderer)](Table& t) {
    t.renderer = renderer;
    t.rendererSet = true;
    if (t.renderer && t.logger) t.renderer->Logger(t.logger);
  };
}

Option WithConfig(table::Config cfg) {
  return [cfg = std::move(cfg)](Table& t) {
    // The merge starts from fresh defaults, not from the table's present configuration: after
    // WithConfig(a) and then WithConfig(b), nothing set only in a remains.
    t.config = mergeConfig(defaultConfig(), cfg);
    // The merge keeps the defaults' (none) for these two; a caller who sets them means them.
    t.config.Stream.Widths = cfg.Stream.Widths;
    t.config.Counter = cfg.Counter;
  };
}

Option WithCounters(std::vector<std::shared_ptr<table::Counter>> list) {
  return [list = std::move(list)](Table& t) {
    for (const auto& c : list) {
      // Counters add up over repeated uses of the option. Null entries are dropped, but a counter
      // listed twice is held twice.
      if (c) t.counters.push_back(c);
    }
  };
}

std::optional<int> Table::terminalWidth() const {
  // The cast gives null for a missing writer as well as for one of another kind; both fall back to
  // standard output.
  const auto* fd = dynamic_cast<const render::FdWriter*>(writer.get());
  return TerminalWidth(RealSystem(), fd != nullptr ? fd->fd() : STDOUT_FILENO);
}

Option WithFitWidth(int columns) {
  return [columns](Table& t) { t.fitWidth = columns; };
}

Option WithGraphemeWidth(bool on) {
  // storeHeader reads this flag when titles are given, so setting it later does not prepare those
  // titles again.
  return [on](Table& t) { t.graphemeWidth = on; };
}

Option WithUntrustedText() {
  return [](Table& t) {
    t.untrustedText = true;
    // What the table already holds is made safe too, so that the option acts in any order.
    const auto safe = [](std::vector<std::string>& cells) {
      for (std::string& c : cells) c = TerminalSafe(c);
    };
    internal::RowStore rows;
    std::vector<std::string> cells;
    std::vector<std::string_view> views;
    for (const auto row : t.stored.rows) {
      cells.assign(row.begin(), row.end());
      safe(cells);
      // The views are taken only after the cleaning, which can move a cell's text to another place
      // in memory.
      views.assign(cells.begin(), cells.end());
      rows.Append(views);
    }
    // The loop reads the old store, so the new one replaces it only once every row has been
    // rebuilt.
    t.stored.rows = std::move(rows);
    for (auto& line : t.stored.headers) safe(line);
    for (auto& line : t.stored.footers) safe(line);
    safe(t.stored.givenHeader.cells);
    safe(t.stored.givenFooter.cells);
    t.caption.Text = TerminalSafe(t.caption.Text);
  };
}

Error Table::OutOfMemory() { return Error(ErrorKind::kMemory, "out of memory"); }

// The renderer is filled in first because the logger is then handed to it without a null check.
void Table::ensureInitialized() {
  // A default-constructed table gets its lazy parts here; the width maps always exist.
  if (!renderer) renderer = render::NewBlueprint();
  if (!logger) {
    startTrace();
    renderer->Logger(logger);
  }
}

internal::DrawTools Table::drawTools() const { return {writer, counters, renderer, logger}; }

int Table::maxColumns() const { return internal::ColumnCount(stored); }

internal::Settings Table::resolveSettings() const {
  // The terminal width goes in as a function, so it is looked up for this drawing and not when
  // WithFitWidth was applied.
  return internal::ResolveSettings({config, mergeRows, limits, fitWidth, graphemeWidth,
                                    untrustedText, caption, outputFormat, lineEnding, rendererSet},
                                   [this] { return terminalWidth(); });
}

std::vector<std::string> Table::applyFilters(std::vector<std::string> cells,
                                             const CellConfig& section) const {
  // The global filter comes first and may change the number of cells; the column filters then work
  // on its result.
  if (section.Filter.Global) cells = section.Filter.Global(std::move(cells));
  const auto& perColumn = section.Filter.PerColumn;
  // The shorter list ends the loop: with three column filters and two cells, the third filter
  // never runs.
  for (size_t i = 0; i < perColumn.size() && i < cells.size(); ++i) {
    if (perColumn[i]) cells[i] = perColumn[i](std::move(cells[i]));
  }
  // Cleaning comes last so that text put in by a filter is cleaned too.
  if (untrustedText) {
    for (std::string& c : cells) c = TerminalSafe(c);
  }
  return cells;
}

// Append reads a list of texts in place, past applyFilters, when this is false. Anything new in
// applyFilters that can change a row must therefore be tested here too.
bool Table::rowFilters() const {
  const auto& perColumn = config.Row.Filter.PerColumn;
  return untrustedText || config.Row.Filter.Global ||
         std::any_of(perColumn.begin(), perColumn.end(), [](const auto& f) { return bool(f); });
}

AppendStatus Table::appendCells(std::vector<std::string> cells) {
  // These views point into the parameter and are good only until this call returns. Each append
  // refills rowCells before reading it, so leftover views of a stored row are not used.
  rowCells.assign(cells.begin(), cells.end());
  return appendRow();
}

AppendStatus Table::appendRow() {
  if (config.Stream.Enable) {
    // The row is the stream's own while it is drawn, so that a callback that appends to this
    // table cannot change it; its room is kept for the next row.
    std::vector<std::string_view> cells = std::move(rowCells);
    Status drawn = outputFormat != Format::kText ? appendFormat(cells)
                   : stream                      ? internal::AppendToStream(*stream, stored, cells)
                                                 : Error(ErrorKind::kFailedPrecondition,
                                                         "Append called before Start on a "
                                                                              "streaming table; call Start first");
    // Clearing drops the views but keeps the capacity, so a following row of the same length needs
    // no new allocation.
    cells.clear();
    rowCells = std::move(cells);
    return drawn;
  }
  // Running out of memory here throws through to Append, which turns it into a status and notes
  // the lost row for Render.
  stored.rows.Append(rowCells);
  return OkStatus();
}

void Table::storeHeader(std::vector<std::string> cells) {
  // The switch is changed in the table's own configuration, before the calls below read it, so it
  // also holds for later headers. An explicit choice is left alone.
  if (config.Header.Formatting.AutoFormat == State::kUnset) {
    config.Header.Formatting.AutoFormat = State::kOn;
  }
  const width::ScopedGraphemeMode graphemes(graphemeWidth);
  stored.headers = internal::PrepareContent(config, cells, config.Header);
  stored.givenHeader = internal::GivenCellsOf(config, cells, config.Header);
  if (stream) internal::NoteHeaderGiven(*stream);
  if (formatStream) noteFormatHeaderAfterStart();
}

}  // namespace quorvane::table
