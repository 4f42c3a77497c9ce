// The settings of a drawing, resolved once when Render or Start begins
// (table/internal/settings.h).
#include "table/internal/settings.h"

#include <algorithm>
#include <utility>

namespace quorvane::table::internal {

namespace {

// Turns the settings as given into one resolved set, working on a copy of the configuration. Each
// section's overlapping alignment and merge fields are reduced to a single answer by fixed
// precedence, with alignments classified once per listed column. The per-column maps of alignment
// and padding are built separately, for a given number of columns.
ColumnAlignment AlignmentOf(const Align& text) { return {text, AlignKindOf(text)}; }

}  // namespace

SectionSettings ResolveSection(const CellConfig& section) {
  SectionSettings s;
  // The longer list sets the count, although only one list is read. With two ColumnAligns and five
  // PerColumn entries, five alignments are stored and the last three are the section's overall
  // one.
  const size_t columns = std::max(section.ColumnAligns.size(), section.Alignment.PerColumn.size());
  // Past both lists a column takes the section's alignment.
  s.align = AlignmentOf(ColumnAlign(section, columns));
  s.columnAligns.reserve(columns);
  for (size_t col = 0; col < columns; ++col) {
    s.columnAligns.push_back(AlignmentOf(ColumnAlign(section, col)));
  }
  s.merge = MergeModeOf(section);
  return s;
}

// The result refers into the section, so the section must outlive it.
const Align& ColumnAlign(const CellConfig& section, size_t col) {
  const Align& overall = !section.Formatting.Alignment.empty() ? section.Formatting.Alignment
                                                                : section.Alignment.Global;
  // The lists are not merged: a non-empty ColumnAligns hides PerColumn entirely. An empty entry in
  // it falls back to the overall alignment, even if PerColumn has a value for that column.
  const std::vector<Align>& perColumn =
      !section.ColumnAligns.empty() ? section.ColumnAligns : section.Alignment.PerColumn;
  return col < perColumn.size() && !perColumn[col].empty() ? perColumn[col] : overall;
}

render::ColumnMap<Align> DrawnAligns(const SectionSettings& section, int numCols) {
  render::ColumnMap<Align> aligns;
  for (int i = 0; i < numCols; ++i) {
    const ColumnAlignment& a = section.AlignOf(static_cast<size_t>(i));
    // Decimal columns come padded (table/decimal.cc): what is left is to align them right.
    aligns.Set(i, a.kind == AlignKind::kDecimal ? Align(kAlignRight) : a.text);
  }
  return aligns;
}

render::ColumnMap<Padding> PaddingOf(const CellPadding& padding, int numCols) {
  render::ColumnMap<Padding> pads;
  for (int i = 0; i < numCols; ++i) pads.Set(i, padding.For(static_cast<size_t>(i)));
  return pads;
}

Merge MergeModeOf(const CellConfig& section) {
  // Merging.Mode wins unless it is kMergeNone, so setting it to kMergeNone does not switch off a
  // mode given in Formatting.
  return section.Merging.Mode != kMergeNone ? section.Merging.Mode : section.Formatting.MergeMode;
}

Settings ResolveSettings(const GivenSettings& given,
                         const std::function<std::optional<int>()>& terminalWidth) {
  Settings s;
  s.config = given.config;
  // WithMergeRows is its own setting, whichever option came first.
  if (given.mergeRows) s.config.Row.Merging.ByRowIndex = given.mergeRows;
  s.header = ResolveSection(s.config.Header);
  s.row = ResolveSection(s.config.Row);
  s.footer = ResolveSection(s.config.Footer);
  s.limits = given.limits;
  // A limit of zero selects the default bound; the limits themselves keep the value given.
  s.sizeBound = s.limits.MaxBytes > 0 ? s.limits.MaxBytes : kDefaultMaxBytes;
  s.fitTerminal = given.fitWidth == kTerminalWidth;
  // The terminal is asked only when the special width was requested, and its answer may be empty.
  // The flag above records that request, because the special value itself is not kept in fitWidth.
  s.fitWidth = s.fitTerminal ? terminalWidth() : given.fitWidth;
  s.graphemeWidth = given.graphemeWidth;
  s.untrustedText = given.untrustedText;
  s.caption = given.caption;
  s.format = given.format;
  s.lineEnding = given.lineEnding;
  s.rendererSet = given.rendererSet;
  return s;
}

}  // namespace quorvane::table::internal
