// The table engine's configuration: the wrap and merge modes and the Config record with one
// sub-record per section, built on the value kinds of table/render/values.h.
//
// Everything here is a plain value type; the defaults and the merge rules live in config.cc.
#ifndef QUORVANE_TABLE_CONFIG_H_
#define QUORVANE_TABLE_CONFIG_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/number_format.h"
#include "table/render/values.h"

namespace quorvane::table {

// Wrap modes (CellFormatting.AutoWrap): none, normal wrapping between words, truncation with
// "…", breaking between characters with "↩". The numbers are those of older integer settings;
// a value outside them (static_cast from another number) makes Render fail, naming the field.
enum class Wrap : int { kNone = 0, kNormal = 1, kTruncate = 2, kBreak = 3 };
inline constexpr Wrap kWrapNone = Wrap::kNone;
inline constexpr Wrap kWrapNormal = Wrap::kNormal;
inline constexpr Wrap kWrapTruncate = Wrap::kTruncate;
inline constexpr Wrap kWrapBreak = Wrap::kBreak;

// Merge modes (CellFormatting.MergeMode, CellMerging.Mode; the newer field wins when both are
// set). Vertical: equal cells down a column of the rows are drawn once. Horizontal: equal
// neighbours in one header, row or footer are drawn as one cell over their columns. Both: the
// two together. Hierarchical: vertical, where every cell to the left merged too. Blank cells
// never merge. The tool leaves merging off; streaming refuses it. A value outside these
// (static_cast from another number) makes Render fail, naming the field.
enum class Merge : int { kNone = 0, kVertical = 1, kHorizontal = 2, kBoth = 3, kHierarchical = 4 };
inline constexpr Merge kMergeNone = Merge::kNone;
inline constexpr Merge kMergeVertical = Merge::kVertical;
inline constexpr Merge kMergeHorizontal = Merge::kHorizontal;
inline constexpr Merge kMergeBoth = Merge::kBoth;
inline constexpr Merge kMergeHierarchical = Merge::kHierarchical;

// Whether mode `m` joins equal neighbours in one line, and equal cells down a column.
constexpr bool MergesAcross(Merge m) { return m == Merge::kHorizontal || m == Merge::kBoth; }
constexpr bool MergesDown(Merge m) {
  return m == Merge::kVertical || m == Merge::kBoth || m == Merge::kHierarchical;
}

struct CellFormatting {
  // What a line wider than its content limit becomes (one of the kWrap modes above); any
  // other value makes Render fail.
  Wrap AutoWrap = kWrapNone;
  // Header titles only: when on, a title is split into words at case changes, digits and
  // punctuation and upper-cased ("unitPrice" and "Q1" become "UNIT PRICE" and "Q 1").
  State AutoFormat = State::kUnset;
  Merge MergeMode = kMergeNone;
  // Older section-wide alignment; when non-empty it wins over CellAlignment::Global.
  table::Align Alignment;

  friend bool operator==(const CellFormatting&, const CellFormatting&) = default;
};

struct CellPadding {
  table::Padding Global;
  std::vector<table::Padding> PerColumn;

  // The padding of column `col`: its own when set, else the global one.
  const table::Padding& For(size_t col) const {
    return col < PerColumn.size() && PerColumn[col].IsSet() ? PerColumn[col] : Global;
  }

  friend bool operator==(const CellPadding&, const CellPadding&) = default;
};

struct CellCallbacks {
  std::function<void()> Global;
  std::vector<std::function<void()>> PerColumn;
};

// Functions applied to a section's cells when values are converted to text: Global to the
// whole list of cells, PerColumn[i] to cell i.
struct CellFilter {
  std::function<std::vector<std::string>(std::vector<std::string>)> Global;
  std::vector<std::function<std::string(std::string)>> PerColumn;
};

// "left", "right", "center", "none" (as "left") or empty (the more general setting applies);
// any other text makes Render fail.
struct CellAlignment {
  table::Align Global;
  std::vector<table::Align> PerColumn;

  friend bool operator==(const CellAlignment&, const CellAlignment&) = default;
};

// Cell merging of one section: `Mode` is kMergeNone (0), vertical (1), horizontal (2), both (3)
// or hierarchical (4); `ByColumnIndex` / `ByRowIndex`, when set, limit merging to the columns /
// rows they mark (docs/table-engine.md, "Merged cells"). The maps are optional because a
// configuration merge replaces the whole map whenever the source has one, even an empty one.
struct CellMerging {
  Merge Mode = kMergeNone;
  std::optional<Mapper<bool>> ByColumnIndex;
  std::optional<Mapper<bool>> ByRowIndex;

  friend bool operator==(const CellMerging&, const CellMerging&) = default;
};

// The settings of one section (header, rows or footer).
struct CellConfig {
  CellFormatting Formatting;
  CellPadding Padding;
  CellCallbacks Callbacks;
  CellFilter Filter;
  CellAlignment Alignment;
  // Content limits: a cell's width, padding included, beyond which its lines are wrapped (in
  // the wrap mode above); Global for every column, PerColumn by column index. 0: no limit.
  CellWidth ColMaxWidths;
  CellMerging Merging;
  // Older per-column alignments; when non-empty they are used instead of Alignment.PerColumn.
  std::vector<table::Align> ColumnAligns;
  // How values given as numbers become text, by column (table/number_format.h).
  NumberFormats Numbers;
};

struct StreamConfig {
  bool Enable = false;
  bool StrictColumns = false;
  CellWidth Widths;
};

struct Control {
  State Hide = State::kUnset;
};

struct Compact {
  State Merge = State::kUnset;
};

struct Struct {
  State AutoHeader = State::kUnset;
  // Names of the field annotations consulted for column names, in order.
  std::vector<std::string> Tags;
};

struct Behavior {
  State AutoHide = State::kUnset;   // on: a column whose row cells are all empty is hidden
  State TrimSpace = State::kUnset;  // on: white space is trimmed from both ends of a cell
  State TrimLine = State::kUnset;   // on: a row's blank continuation lines are not drawn
  State TrimTab = State::kUnset;    // with TrimSpace: tabs are trimmed too
  Control Header;                   // Hide on: the header is neither stored nor drawn
  Control Footer;
  table::Compact Compact;
  Struct Structs;
};

// Receives every byte a table writes, after its writer has taken it, in batch and streaming mode:
// set as Config.Counter or attached with WithCounter. `Total` is whatever the counter counts
// (LineCounter in table/counter.h counts lines).
class Counter {
 public:
  virtual ~Counter() = default;
  virtual void Write(std::string_view data) = 0;
  virtual int Total() const = 0;
};

// The table's whole configuration.
struct Config {
  // A content limit for every cell: MaxWidth divided by the cell count of the row, padding
  // included, used where no other limit applies. Not a limit on the table's width: borders
  // and separators are not counted, and a word wider than its share keeps its width (for a
  // table that fits a width, use WithFitWidth). 0: none.
  int MaxWidth = 0;
  CellConfig Header;
  CellConfig Row;
  CellConfig Footer;
  bool Debug = false;  // records a debug trace in memory (Table::Trace); never written out
  StreamConfig Stream;
  table::Behavior Behavior;
  // Global: the width the columns, padding included, and the separators between them are
  // shrunk to when wider (the outer border is not counted); PerColumn: a fixed width per column,
  // padding included. Lines that no longer fit wrap again; nothing is cut. 0: none (a PerColumn
  // entry of 0 fixes nothing; the column keeps its own width).
  CellWidth Widths;
  std::shared_ptr<table::Counter> Counter;
};

// A new Config holding the engine's defaults.
Config defaultConfig();

// dst with src merged over it, field by field. Works on copies.
Config mergeConfig(Config dst, const Config& src);

// dst with the section settings of src merged over it. Works on copies.
CellConfig mergeCellConfig(CellConfig dst, const CellConfig& src);

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_CONFIG_H_
