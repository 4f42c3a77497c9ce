// The table engine's configuration: the shared value kinds (State, Align, wrap and merge modes,
// Mapper) and the Config record with one sub-record per section.
//
// Everything here is a plain value type. The renderer reads these types too, so this header
// stays header-only; the defaults and the merge rules live in config.cc (quorvane_table).
#ifndef QUORVANE_TABLE_CONFIG_H_
#define QUORVANE_TABLE_CONFIG_H_

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::table {

// A three-valued switch. Tests ask either "is it on?" or "is it off?"; an unset switch answers
// no to both, so it acts as off where on is asked for and as on where off is asked for.
enum class State : int { kOff = -1, kUnset = 0, kOn = 1 };

inline constexpr bool IsOn(State s) { return s == State::kOn; }
inline constexpr bool IsOff(State s) { return s == State::kOff; }

// "on", "off", and "undefined" for every other value (unset included).
inline constexpr std::string_view ToString(State s) {
  switch (s) {
    case State::kOn:
      return "on";
    case State::kOff:
      return "off";
    default:
      return "undefined";
  }
}

// An alignment text: "left", "right", "center", "none", or empty (unset: the next more general
// setting applies). Kept as text so that unrecognised values survive and format flush left.
using Align = std::string;

inline constexpr std::string_view kAlignDefault = "";
inline constexpr std::string_view kAlignLeft = "left";
inline constexpr std::string_view kAlignRight = "right";
inline constexpr std::string_view kAlignCenter = "center";
inline constexpr std::string_view kAlignNone = "none";

// Wrap modes (CellFormatting.AutoWrap).
inline constexpr int kWrapNone = 0;
inline constexpr int kWrapNormal = 1;
inline constexpr int kWrapTruncate = 2;
inline constexpr int kWrapBreak = 3;

// Merge modes (CellFormatting.MergeMode, CellMerging.Mode). Only kMergeNone is used by this
// program; the others are bit flags that switch cell merging on.
inline constexpr int kMergeNone = 0;
inline constexpr int kMergeVertical = 1;
inline constexpr int kMergeHorizontal = 2;
inline constexpr int kMergeBoth = 3;
inline constexpr int kMergeHierarchical = 4;

// A map from a column (or row) index to a number or flag.
template <typename V>
using Mapper = std::map<int, V>;

// Reads a Mapper entry; a missing key reads as the zero value.
template <typename V>
V MapperGet(const Mapper<V>& m, int key) {
  auto it = m.find(key);
  return it == m.end() ? V{} : it->second;
}

// Padding around a cell's text.
struct Padding {
  std::string Left;
  std::string Right;
  std::string Top;
  std::string Bottom;
  bool Overwrite = false;

  // Set when any text is non-empty or Overwrite is true; merges copy only set paddings.
  bool IsSet() const {
    return !Left.empty() || !Right.empty() || !Top.empty() || !Bottom.empty() || Overwrite;
  }

  friend bool operator==(const Padding&, const Padding&) = default;
};

struct CellFormatting {
  int AutoWrap = kWrapNone;
  State AutoFormat = State::kUnset;
  int MergeMode = kMergeNone;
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

struct CellFilter {
  std::function<std::vector<std::string>(std::vector<std::string>)> Global;
  std::vector<std::function<std::string(std::string)>> PerColumn;
};

struct CellAlignment {
  table::Align Global;
  std::vector<table::Align> PerColumn;

  friend bool operator==(const CellAlignment&, const CellAlignment&) = default;
};

struct CellWidth {
  int Global = 0;
  Mapper<int> PerColumn;

  friend bool operator==(const CellWidth&, const CellWidth&) = default;
};

// Cell merging (never switched on by this program). The maps are optional because a merge
// replaces the whole column map whenever the source has one, even an empty one.
struct CellMerging {
  int Mode = kMergeNone;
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
  CellWidth ColMaxWidths;
  CellMerging Merging;
  // Older per-column alignments; when non-empty they are used instead of Alignment.PerColumn.
  std::vector<table::Align> ColumnAligns;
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
  State AutoHide = State::kUnset;
  State TrimSpace = State::kUnset;
  State TrimLine = State::kUnset;
  State TrimTab = State::kUnset;
  Control Header;
  Control Footer;
  table::Compact Compact;
  Struct Structs;
};

// Receives everything a render pass writes so that it can be counted. Nothing in this program
// attaches one; the configuration only carries it.
class Counter {
 public:
  virtual ~Counter() = default;
  virtual void Write(std::string_view data) = 0;
  virtual int Total() const = 0;
};

// The table's whole configuration.
struct Config {
  int MaxWidth = 0;  // 0: no limit
  CellConfig Header;
  CellConfig Row;
  CellConfig Footer;
  bool Debug = false;
  StreamConfig Stream;
  table::Behavior Behavior;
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
