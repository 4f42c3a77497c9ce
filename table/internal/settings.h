// The settings of one drawing, resolved once when `Render` or `Start` begins (table/settings.cc)
// from everything given so far: every stage of the pass and of a stream reads this value, never
// the table's own fields while it runs. Only the header and the footer are prepared earlier,
// under the configuration in force when `Header` or `Footer` is called.
#ifndef QUORVANE_TABLE_INTERNAL_SETTINGS_H_
#define QUORVANE_TABLE_INTERNAL_SETTINGS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "table/config.h"
#include "table/format.h"
#include "table/limits.h"
#include "table/render/column_map.h"
#include "table/render/renderer.h"
#include "table/render/values.h"
#include "table/table.h"

namespace quorvane::table::internal {

// The kind of an alignment text, which the stages test instead of the text: "right", "center"
// and "decimal" are their own kinds; every other text ("left", "none", empty) is flush left.
enum class AlignKind : unsigned char { kLeft, kRight, kCenter, kDecimal };

constexpr AlignKind AlignKindOf(std::string_view align) {
  if (align == kAlignRight) return AlignKind::kRight;
  if (align == kAlignCenter) return AlignKind::kCenter;
  if (align == kAlignDecimal) return AlignKind::kDecimal;
  return AlignKind::kLeft;
}

// A column's alignment: the text a renderer is handed, and its kind.
struct ColumnAlignment {
  Align text;
  AlignKind kind = AlignKind::kLeft;
};

// One section's older and newer twin fields, resolved.
struct SectionSettings {
  // The section's alignment, and each column's where the lists set one.
  ColumnAlignment align;
  std::vector<ColumnAlignment> columnAligns;
  Merge merge = kMergeNone;

  const ColumnAlignment& AlignOf(size_t col) const {
    return col < columnAligns.size() ? columnAligns[col] : align;
  }
  bool IsDecimal(size_t col) const { return AlignOf(col).kind == AlignKind::kDecimal; }
};

struct Settings {
  // The merged configuration with WithMergeRows's rows; its twin fields stay as given (the
  // checks name them), and the stages read the resolved ones below.
  Config config;
  SectionSettings header;
  SectionSettings row;
  SectionSettings footer;
  Limits limits;
  // Limits.MaxBytes, or kDefaultMaxBytes when that is 0.
  uint64_t sizeBound = 0;
  // WithFitWidth's width, kTerminalWidth already asked: the terminal's, or none without one.
  std::optional<int> fitWidth;
  bool fitTerminal = false;  // WithFitWidth(kTerminalWidth) was given (a stream refuses it)
  bool graphemeWidth = false;
  bool untrustedText = false;
  table::Caption caption;
  // WithFormat's format and line ending, and whether WithRenderer gave a renderer (which the
  // formats refuse).
  Format format = Format::kText;
  LineEnding lineEnding = LineEnding::kLF;
  bool rendererSet = false;

  // The configuration and the resolved twins of the section whose lines stand at `p`.
  const CellConfig& Section(render::Position p) const {
    return p == render::kPositionHeader ? config.Header
           : p == render::kPositionRow  ? config.Row
                                        : config.Footer;
  }
  const SectionSettings& Resolved(render::Position p) const {
    return p == render::kPositionHeader ? header : p == render::kPositionRow ? row : footer;
  }
};

// What a table holds when drawing starts, as given.
struct GivenSettings {
  const Config& config;
  const std::optional<Mapper<bool>>& mergeRows;
  const Limits& limits;
  std::optional<int> fitWidth;
  bool graphemeWidth = false;
  bool untrustedText = false;
  const table::Caption& caption;
  Format format = Format::kText;
  LineEnding lineEnding = LineEnding::kLF;
  bool rendererSet = false;
};

// The one resolution. `terminalWidth` is asked only when the fit width is kTerminalWidth.
Settings ResolveSettings(const GivenSettings& given,
                         const std::function<std::optional<int>()>& terminalWidth);

// The twin fields of one section resolved (by ColumnAlign and MergeModeOf below).
SectionSettings ResolveSection(const CellConfig& section);

// The alignment of each of a section's `numCols` columns as a renderer is handed it: a decimal
// column, padded already, aligns "right".
render::ColumnMap<Align> DrawnAligns(const SectionSettings& section, int numCols);

// The padding of each of a section's `numCols` columns.
render::ColumnMap<Padding> PaddingOf(const CellPadding& padding, int numCols);

// The alignment text that `section` gives column `col`: the older Formatting.Alignment and
// ColumnAligns, where non-empty, are used instead of Alignment.Global and Alignment.PerColumn,
// and an empty column entry takes the section's.
const Align& ColumnAlign(const CellConfig& section, size_t col);

// The merge mode of `section`: Merging.Mode, or the older Formatting.MergeMode where it is
// none.
Merge MergeModeOf(const CellConfig& section);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_SETTINGS_H_
