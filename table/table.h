// Table: the text-table engine's one object. A caller creates it on an output stream, changes
// its configuration through options, gives it header titles and rows, and renders it.
//
//   auto t = NewWriter(std::make_shared<render::FdWriter>(1));
//   t->Header(std::vector<std::string>{"Name", "Qty"});
//   t->Options(WithRenderer(render::NewBlueprint()), WithConfig(cfg));
//   t->Append(std::vector<std::string>{"apple", "7"});
//   Status s = t->Render();
//
// The header is prepared when `Header` is called, under the configuration of that moment; rows
// are stored as given and prepared afresh by every render pass. A table is used from one thread.
#ifndef QUORVANE_TABLE_TABLE_H_
#define QUORVANE_TABLE_TABLE_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "base/error.h"
#include "table/config.h"
#include "table/convert.h"
#include "table/format.h"
#include "table/internal/convert.h"
#include "table/internal/row_store.h"
#include "table/internal/stored.h"
#include "table/limits.h"
#include "table/number_format.h"
#include "table/render/column_map.h"
#include "table/render/logger.h"
#include "table/render/renderer.h"
#include "table/render/writer.h"
#include "table/title.h"

namespace quorvane::table {

class Table;

namespace internal {
class TableSteps;
struct DrawTools;
struct Settings;
struct FormatStream;
struct StreamState;
}  // namespace internal

// What `Append` reports: a Status that may be left alone. A batch table stores the row, and the
// one thing that can fail there, memory running out, is kept by the table and reported by every
// later `Render` as well; so a batch caller writes `t->Append(...)` and reads Render's status. A
// streaming table draws the row at once and reports here only whether it did (a refused row,
// a failed write): a streaming caller reads it.
class AppendStatus : public Status {
 public:
  AppendStatus(Status s) : Status(std::move(s)) {}  // NOLINT: implicit, as Status's own
  AppendStatus(Error e) : Status(std::move(e)) {}   // NOLINT
};

// An option changes a table; options apply in the order given.
using Option = std::function<void(Table&)>;

// A caller-supplied conversion of values of one type into cells.
struct Stringer {
  std::type_index type = typeid(void);
  std::function<std::vector<std::string>(const void*)> convert;

  explicit operator bool() const { return static_cast<bool>(convert); }
};

// Where a caption stands: none, or above or below the table at its left, centre or right.
enum class CaptionSpot : int {
  kNone = 0,
  kTopLeft = 1,
  kTopCenter = 2,
  kTopRight = 3,
  kBottomLeft = 4,
  kBottomCenter = 5,
  kBottomRight = 6,
};
inline constexpr CaptionSpot kCaptionNone = CaptionSpot::kNone;
inline constexpr CaptionSpot kCaptionTopLeft = CaptionSpot::kTopLeft;
inline constexpr CaptionSpot kCaptionTopCenter = CaptionSpot::kTopCenter;
inline constexpr CaptionSpot kCaptionTopRight = CaptionSpot::kTopRight;
inline constexpr CaptionSpot kCaptionBottomLeft = CaptionSpot::kBottomLeft;
inline constexpr CaptionSpot kCaptionBottomCenter = CaptionSpot::kBottomCenter;
inline constexpr CaptionSpot kCaptionBottomRight = CaptionSpot::kBottomRight;

// A caption: text drawn above or below the table (table/caption.cc). `Spot` says where; none or
// empty text draws nothing. The text is wrapped to the table's drawn width, or to `Width` when
// that is set and narrower (but never narrower than a character of the text); such a narrower
// block sits at the spot's side of the table. `Align` aligns the lines inside the block
// ("left", "center", "right"; empty: the spot's side). A caption never makes the table wider.
// Render and Start refuse a Spot that is none of the CaptionSpot values, an unknown Align and a
// negative Width.
struct Caption {
  std::string Text;
  CaptionSpot Spot = kCaptionNone;
  table::Align Align;
  int Width = 0;
};

class Table {
 public:
  Table();
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Applies `options` in order and returns this table, for chaining.
  Table& Options(std::span<const Option> options);
  template <typename... O>
  Table& Options(O&&... options) {
    const Option list[] = {Option(std::forward<O>(options))..., Option()};
    return Options(std::span<const Option>(list, sizeof...(O)));
  }

  // Sets the header titles from one list of texts, one list of values, or separate values. The
  // titles are prepared now, under the current configuration, replacing any earlier header.
  template <typename... V>
  void Header(V&&... values) {
    setSection(FixedSection::kHeader, std::forward<V>(values)...);
  }
  void Header(std::initializer_list<std::string_view> titles) {
    setSection(FixedSection::kHeader, std::vector<std::string>(titles.begin(), titles.end()));
  }

  // Sets the footer cells like `Header` sets the titles, prepared now under the footer section's
  // configuration (table/footer.cc). Drawn after the rows, below a separator line; its cells
  // count in the column widths. Nothing is stored while Behavior.Footer.Hide is on.
  template <typename... V>
  void Footer(V&&... values) {
    setSection(FixedSection::kFooter, std::forward<V>(values)...);
  }
  void Footer(std::initializer_list<std::string_view> cells) {
    setSection(FixedSection::kFooter, std::vector<std::string>(cells.begin(), cells.end()));
  }

  // Adds one row: a single value (a list converts element by element, a record field by field)
  // or several values, one cell each. The row's text is copied (a list of texts as it is,
  // without a conversion), into a store that needs no allocation of its own per row. In batch
  // mode it fails only when memory runs out, and Render then fails the same way (see
  // AppendStatus). On a streaming table (Stream.Enable) the row is drawn at once instead of
  // stored, and Append fails before `Start`, after `Close`, on a failed write, or when the row
  // cannot be drawn in the stream's columns.
  template <typename... V>
  AppendStatus Append(V&&... values) {
    try {
      ensureInitialized();
      if constexpr (sizeof...(V) == 1) {
        if (!config.Stream.Enable) autoHeader(values...);
        // A list of texts that no filter changes is read in place: its views are the row.
        if constexpr ((internal::TextRange<internal::Bare<V>> && ...)) {
          if (!rowFilters()) return (appendTexts(values), ...);
        }
        return appendCells(convertCellsToStrings(std::forward<V>(values)..., config.Row));
      } else {
        return appendCells(
            convertCellsToStrings(std::forward_as_tuple(std::forward<V>(values)...), config.Row));
      }
    } catch (const std::bad_alloc&) {
      if (!config.Stream.Enable) lostRow.Update(OutOfMemory());
      return OutOfMemory();
    }
  }
  AppendStatus Append(std::initializer_list<std::string_view> cells) {
    return Append(std::span<const std::string_view>(cells.begin(), cells.size()));
  }

  // Draws the whole table to the writer. Refused on a streaming table. Render, Start, Append
  // and Close report memory running out as an error of kind ErrorKind::kMemory, "out of memory".
  Status Render();

  // Streaming (table/stream.cc), for tables with Stream.Enable on: `Start` fixes the column
  // widths and writes the top border and the header; each `Append` then writes its row at once;
  // `Close` writes the footer and the bottom border. Nothing of a row is kept after its Append.
  // `Start` on a batch table is refused.
  Status Start();
  Status Close();

  // Read access for callers and tests.
  const table::Config& CurrentConfig() const { return config; }
  const OwnedLines& HeaderLines() const { return stored.headers; }
  // The stored rows' cells (after conversion and filters), copied: a batch table keeps its rows'
  // text in one store of its own. A streaming table keeps none.
  std::vector<std::vector<std::string>> Rows() const { return stored.rows.Copy(); }
  // The number of stored rows, without a copy.
  size_t RowCount() const { return stored.rows.size(); }
  const std::shared_ptr<render::Renderer>& CurrentRenderer() const { return renderer; }
  // The debug trace recorded so far; empty unless Config.Debug was on.
  std::string Trace() const { return trace ? trace->Trace() : std::string(); }

 private:
  friend Option WithRenderer(std::shared_ptr<render::Renderer> renderer);
  friend Option WithConfig(table::Config cfg);
  friend Option WithLimits(table::Limits limits);
  friend Option WithCaption(table::Caption c);
  friend Option WithMergeRows(Mapper<bool> rows);
  friend Option WithCounters(std::vector<std::shared_ptr<table::Counter>> list);
  friend Option WithFitWidth(int columns);
  friend Option WithGraphemeWidth(bool on);
  friend Option WithUntrustedText();
  friend Option WithFormat(Format f, LineEnding ending);
  template <typename T, typename F>
  friend Option WithStringer(F fn);
  friend std::unique_ptr<Table> NewTable(std::shared_ptr<render::Writer> writer,
                                         std::span<const Option> options);
  friend class internal::TableSteps;

  // A table only holds what it is given; drawing it is the work of free functions over plain
  // data (table/internal/draw.h for a render pass, stream.h for a stream), which read the
  // settings resolved when the drawing begins (internal::Settings) and the stored sections
  // (internal::Stored), never the fields below. Tests reach single steps through
  // internal::TableSteps (table/internal/table_steps.h).

  void ensureInitialized();
  // The error of a step that ran out of memory: no exception leaves the engine.
  static Error OutOfMemory();

  // Everything given so far, resolved for a drawing that begins now (table/settings.cc).
  internal::Settings resolveSettings() const;
  // What a drawing draws with: the writer, the counters, the renderer and the debug log.
  internal::DrawTools drawTools() const;

  // The column count of what the table holds (internal::ColumnCount).
  int maxColumns() const;

  // The value-to-cells conversion of `Header` and `Append`.
  template <typename V>
  std::vector<std::string> convertCellsToStrings(V&& value, const CellConfig& section);
  template <typename V>
  std::vector<std::string> convertItemToCells(const V& value);
  // The end of every Append: `rowCells` (views of the row's text) stored, or drawn when
  // streaming. `appendCells` takes converted cells, `appendTexts` a list of texts as it is.
  AppendStatus appendRow();
  AppendStatus appendCells(std::vector<std::string> cells);
  template <typename R>
  AppendStatus appendTexts(const R& texts) {
    rowCells.clear();
    for (const auto& text : texts) rowCells.emplace_back(std::string_view(text));
    return appendRow();
  }
  // Whether a row filter or WithUntrustedText may change a row's cells.
  bool rowFilters() const;

  // The values to convert for `Header` and `Footer`: the elements of a single list, else the
  // arguments.
  template <typename... V>
  static decltype(auto) processVariadic(V&&... values);
  // What `Header` and `Footer` share: the cells converted and prepared now, unless the
  // section's Behavior switch hides it.
  enum class FixedSection { kHeader, kFooter };
  template <typename... V>
  void setSection(FixedSection kind, V&&... values);
  template <typename V>
  void autoHeader(const V& value);
  void storeHeader(std::vector<std::string> cells);
  void storeFooter(std::vector<std::string> cells);
  std::vector<std::string> applyFilters(std::vector<std::string> cells,
                                        const CellConfig& section) const;
  void startTrace();
  void writeDiagnostics();

  // Settings a drawing cannot honour, a missing writer first, refused before anything is
  // written (table/validate.cc).
  Status checkSettings(const internal::Settings& settings) const;

  // The output formats: the table's settings resolved now and its stored sections handed to the
  // format stage (table/internal/output.h), which writes them instead of drawing them.
  Status renderFormat();
  Status startFormat();
  Status appendFormat(std::vector<std::string_view>& cells);
  Status closeFormat();
  void noteFormatHeaderAfterStart();

  std::shared_ptr<render::Writer> writer;
  std::vector<std::shared_ptr<Counter>> counters;
  // The rows, header and footer, as plain data the drawing stages read.
  internal::Stored stored;
  // The cells of the row being appended, as views (reused from row to row).
  std::vector<std::string_view> rowCells;
  // The widths each section measured, raised by every pass.
  internal::MeasuredWidths measured;
  std::shared_ptr<render::Renderer> renderer;
  table::Config config;
  table::Limits limits;
  table::Stringer stringer;
  // Why a batch row could not be stored (memory ran out); every later Render reports it.
  Status lostRow;
  std::shared_ptr<render::Logger> logger;
  std::shared_ptr<render::MemoryLogger> trace;
  table::Caption caption;
  // A stream's whole state (table/internal/stream.h), from Start on.
  std::unique_ptr<internal::StreamState> stream;
  // WithFitWidth's width, when given (kTerminalWidth is asked when a drawing begins).
  std::optional<int> fitWidth;
  // The width kTerminalWidth stands for in a pass begun now; nothing without a terminal.
  std::optional<int> terminalWidth() const;
  // WithGraphemeWidth: measure by grapheme clusters while this table prepares and renders.
  bool graphemeWidth = false;
  // WithUntrustedText: every cell, title, footer cell and caption passes the terminal-safe
  // filter.
  bool untrustedText = false;
  // WithMergeRows's rows, kept apart so that a later WithConfig does not drop them.
  std::optional<Mapper<bool>> mergeRows;
  // WithFormat's format and line ending; a renderer given by WithRenderer, which the formats
  // refuse; the state of a format's stream from Start to Close.
  Format outputFormat = Format::kText;
  LineEnding lineEnding = LineEnding::kLF;
  bool rendererSet = false;
  std::shared_ptr<internal::FormatStream> formatStream;
};

// A table writing to `writer`, with `options` applied in order.
std::unique_ptr<Table> NewTable(std::shared_ptr<render::Writer> writer,
                                std::span<const Option> options = {});
template <typename... O>
std::unique_ptr<Table> NewTable(std::shared_ptr<render::Writer> writer, O&&... options) {
  const Option list[] = {Option(std::forward<O>(options))..., Option()};
  return NewTable(std::move(writer), std::span<const Option>(list, sizeof...(O)));
}

// A table writing to `writer`, without options.
std::unique_ptr<Table> NewWriter(std::shared_ptr<render::Writer> writer);

// Replaces the table's renderer.
Option WithRenderer(std::shared_ptr<render::Renderer> renderer);

// Writes the table in `f` instead of drawing it (table/format.h; docs/table-engine.md, "Output
// formats"): Render, Start, Append and Close write that format. `ending` is the line ending of
// CSV and TSV records. WithFitWidth and WithRenderer, which belong to the drawing, are refused
// with an error by every format other than kText, and so is a caption by CSV and TSV.
Option WithFormat(Format f, LineEnding ending = LineEnding::kLF);

// Replaces the table's whole configuration by the defaults merged with `cfg`. The defaults have
// no Stream.Widths and no Counter, so those two are taken from `cfg` as they are.
Option WithConfig(table::Config cfg);

// Sets the bounds of every later render pass (table/limits.h).
Option WithLimits(table::Limits limits);

// Draws `c` above or below the table (see Caption).
Option WithCaption(table::Caption c);

// Restricts the merging of rows to those `rows` maps to true (Row.Merging.ByRowIndex, which
// WithConfig never takes). It is its own setting: before or after WithConfig alike.
Option WithMergeRows(Mapper<bool> rows);

// Adds counters: each receives every byte the table writes, in batch and streaming mode, after
// the writer has taken it. Config.Counter, when set, is one more.
Option WithCounters(std::vector<std::shared_ptr<table::Counter>> list);
template <typename... C>
Option WithCounter(C... counters) {
  return WithCounters(std::vector<std::shared_ptr<table::Counter>>{std::move(counters)...});
}

// WithFitWidth's width for "the terminal's": the width TerminalWidth (base/terminal_width.h)
// reports when Render begins, for the descriptor of an FdWriter and for standard output behind
// any other writer. With no terminal (and no valid COLUMNS) the table keeps its natural width.
// A stream refuses it, as it refuses every fitted width.
inline constexpr int kTerminalWidth = -1;

// Fits the whole drawn table, borders and separators included, into `columns` display columns
// on every line. Columns are narrowed by the width rules of Widths.Global; a narrowed cell is
// wrapped again at its new width in its section's wrap mode (a word wider than its column is
// broken between grapheme clusters), and shortened, with the "…" marker, only in the
// truncating wrap mode. No text is lost. When `columns` is below the narrowest table the style
// can draw (every column its widest character plus its padding, plus the borders), or below 1,
// Render returns an error naming both numbers and writes nothing.
Option WithFitWidth(int columns);

// Measures text by grapheme clusters (table/width/grapheme.h) while this table prepares its
// header and renders; `false` keeps the process-wide setting.
Option WithGraphemeWidth(bool on = true);

// For text from outside the program (a network reply, a file, user input): every cell, title,
// footer cell and caption passes through TerminalSafe (base/terminal_safe.h), so no control
// character, escape sequence, bidirectional override or malformed UTF-8 of it reaches the
// terminal; each shows as U+FFFD instead. Tabs and line feeds keep their meaning. It applies to
// everything the table holds, given before or after, and is off by default: a program's own
// cells may carry colours and links on purpose.
Option WithUntrustedText();

// Converts values of type T into cells with `fn` (a callable taking const T&).
template <typename T, typename F>
Option WithStringer(F fn) {
  return [fn = std::move(fn)](Table& t) {
    t.stringer.type = typeid(T);
    t.stringer.convert = [fn](const void* v) -> std::vector<std::string> {
      return fn(*static_cast<const T*>(v));
    };
  };
}

// ---------------------------------------------------------------------------------------------
// Conversion templates.

template <typename V>
std::vector<std::string> Table::convertItemToCells(const V& value) {
  using namespace internal;
  using U = Bare<V>;
  if (stringer && stringer.type == typeid(U)) return stringer.convert(&value);
  if constexpr (Record<U>) {
    std::vector<std::string> cells;
    for (RecordField& f : TableFields(value)) cells.push_back(std::move(f.text));
    return cells;
  } else if constexpr (std::is_pointer_v<U> && !CharPointer<U> &&
                       Record<std::remove_cv_t<std::remove_pointer_t<U>>>) {
    if (value == nullptr) return {std::string()};
    return convertItemToCells(*value);
  } else {
    return {convertToString(value)};
  }
}

template <typename V>
std::vector<std::string> Table::convertCellsToStrings(V&& value, const CellConfig& section) {
  using namespace internal;
  using U = Bare<V>;
  std::vector<std::string> cells;
  if constexpr (std::same_as<U, std::vector<std::string>>) {
    cells = std::forward<V>(value);
  } else if constexpr (requires { std::tuple_size<U>::value; } && !Range<U>) {
    cells.reserve(std::tuple_size_v<U>);
    std::apply(
        [&](auto&&... v) {
          (cells.push_back(convertToString(v, section.Numbers.For(cells.size()))), ...);
        },
        value);
  } else if constexpr (Range<U>) {
    using E = std::ranges::range_value_t<const U&>;
    for (auto&& elem : value) {
      cells.push_back(
          convertToString(static_cast<const E&>(elem), section.Numbers.For(cells.size())));
    }
  } else if constexpr (HasString<U>) {
    cells.push_back(std::string(std::string_view(value.String())));
  } else if constexpr (Number<U> || kIsOptionalNumber<U>) {
    // A lone number is column 0, unless the table's own converter takes its type.
    if (stringer && stringer.type == typeid(U)) {
      cells = stringer.convert(&value);
    } else {
      cells.push_back(convertToString(value, section.Numbers.For(0)));
    }
  } else {
    cells = convertItemToCells(value);
  }
  return applyFilters(std::move(cells), section);
}

template <typename... V>
decltype(auto) Table::processVariadic(V&&... values) {
  using namespace internal;
  if constexpr (sizeof...(V) == 1) {
    // A byte vector is one value, not a list of titles.
    using U = Bare<std::tuple_element_t<0, std::tuple<V...>>>;
    if constexpr (Range<U> && !ByteRange<U>) {
      return (std::forward<V>(values), ...);
    } else {
      return std::forward_as_tuple(std::forward<V>(values)...);
    }
  } else {
    return std::forward_as_tuple(std::forward<V>(values)...);
  }
}

template <typename... V>
void Table::setSection(FixedSection kind, V&&... values) {
  ensureInitialized();
  const bool header = kind == FixedSection::kHeader;
  if (IsOn(header ? config.Behavior.Header.Hide : config.Behavior.Footer.Hide)) return;
  std::vector<std::string> cells = convertCellsToStrings(
      processVariadic(std::forward<V>(values)...), header ? config.Header : config.Footer);
  if (header) {
    storeHeader(std::move(cells));
  } else {
    storeFooter(std::move(cells));
  }
}

template <typename V>
void Table::autoHeader(const V& value) {
  using namespace internal;
  using U = Bare<V>;
  if (!IsOn(config.Behavior.Structs.AutoHeader) || !stored.headers.empty() ||
      !stored.rows.empty()) {
    return;
  }
  if constexpr (Record<U>) {
    std::vector<std::string> names;
    for (const RecordField& f : TableFields(value)) names.push_back(Title(f.name));
    if (!names.empty()) Header(std::move(names));
  } else if constexpr (std::is_pointer_v<U> && Record<std::remove_cv_t<std::remove_pointer_t<U>>>) {
    if (value != nullptr) autoHeader(*value);
  }
}

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_TABLE_H_
