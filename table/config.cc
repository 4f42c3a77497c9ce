// Defaults of the table configuration and the field-by-field merge of a caller's record.
#include "table/config.h"

#include <cstddef>
#include <string>
#include <utility>

namespace quorvane::table {
namespace {

CellConfig defaultSection(Wrap autoWrap, State autoFormat, std::string_view align) {
  CellConfig c;
  c.Formatting.AutoWrap = autoWrap;
  c.Formatting.AutoFormat = autoFormat;
  // Built, not assigned from a literal: g++ 12 warns falsely (-Wrestrict) on that assignment.
  c.Padding.Global.Left = std::string(1, ' ');
  c.Padding.Global.Right = std::string(1, ' ');
  c.Padding.Global.Overwrite = true;
  c.Alignment.Global = Align(align);
  return c;
}

// Per-column lists: dst grows to src's length and takes every src entry that `isSet` accepts,
// so an unset source entry keeps what dst had at that index.
template <typename T, typename IsSet>
void mergeList(std::vector<T>& dst, const std::vector<T>& src, IsSet isSet) {
  if (src.empty()) return;
  if (dst.size() < src.size()) dst.resize(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    if (isSet(src[i])) dst[i] = src[i];
  }
}

// Width maps: entries of 0 would mean "no limit", so they are not copied over a set value.
void mergeWidths(Mapper<int>& dst, const Mapper<int>& src) {
  for (const auto& [col, width] : src) {
    if (width != 0) dst[col] = width;
  }
}

}  // namespace

Config defaultConfig() {
  Config c;
  c.Header = defaultSection(kWrapTruncate, State::kOn, kAlignCenter);
  c.Row = defaultSection(kWrapNormal, State::kOff, kAlignLeft);
  c.Footer = defaultSection(kWrapNormal, State::kOff, kAlignRight);
  c.Behavior.AutoHide = State::kOff;
  c.Behavior.TrimSpace = State::kOn;
  c.Behavior.TrimLine = State::kOn;
  c.Behavior.TrimTab = State::kOn;
  c.Behavior.Structs.AutoHeader = State::kOff;
  c.Behavior.Structs.Tags = {"json", "db"};
  return c;
}

CellConfig mergeCellConfig(CellConfig dst, const CellConfig& src) {
  if (!src.Formatting.Alignment.empty()) dst.Formatting.Alignment = src.Formatting.Alignment;
  if (src.Formatting.AutoWrap != kWrapNone) dst.Formatting.AutoWrap = src.Formatting.AutoWrap;
  if (src.ColMaxWidths.Global != 0) dst.ColMaxWidths.Global = src.ColMaxWidths.Global;

  if (src.Merging.Mode != kMergeNone) {
    dst.Merging.Mode = src.Merging.Mode;
    dst.Formatting.MergeMode = src.Merging.Mode;
  } else if (src.Formatting.MergeMode != kMergeNone) {
    dst.Merging.Mode = src.Formatting.MergeMode;
    dst.Formatting.MergeMode = src.Formatting.MergeMode;
  }
  if (src.Merging.ByColumnIndex) dst.Merging.ByColumnIndex = src.Merging.ByColumnIndex;

  // Copied even when unset: a caller's zero turns the default into unset.
  dst.Formatting.AutoFormat = src.Formatting.AutoFormat;

  if (src.Padding.Global.IsSet()) dst.Padding.Global = src.Padding.Global;
  mergeList(dst.Padding.PerColumn, src.Padding.PerColumn,
            [](const Padding& p) { return p.IsSet(); });

  auto present = [](const auto& fn) { return static_cast<bool>(fn); };
  if (src.Callbacks.Global) dst.Callbacks.Global = src.Callbacks.Global;
  mergeList(dst.Callbacks.PerColumn, src.Callbacks.PerColumn, present);
  if (src.Filter.Global) dst.Filter.Global = src.Filter.Global;
  mergeList(dst.Filter.PerColumn, src.Filter.PerColumn, present);

  auto nonEmpty = [](const Align& a) { return !a.empty(); };
  if (!src.Alignment.Global.empty()) dst.Alignment.Global = src.Alignment.Global;
  mergeList(dst.Alignment.PerColumn, src.Alignment.PerColumn, nonEmpty);
  mergeList(dst.ColumnAligns, src.ColumnAligns, nonEmpty);

  mergeWidths(dst.ColMaxWidths.PerColumn, src.ColMaxWidths.PerColumn);
  if (src.Numbers.Global.IsSet()) dst.Numbers.Global = src.Numbers.Global;
  mergeList(dst.Numbers.PerColumn, src.Numbers.PerColumn,
            [](const NumberFormat& f) { return f.IsSet(); });
  // Merging.ByRowIndex is never taken from src.
  return dst;
}

Config mergeConfig(Config dst, const Config& src) {
  if (src.MaxWidth != 0) dst.MaxWidth = src.MaxWidth;
  dst.Debug = dst.Debug || src.Debug;

  // Copied even when unset. TrimLine alone keeps dst's value when src leaves it unset, so that
  // a record without it keeps the default; one that sets it means it.
  if (src.Behavior.TrimLine != State::kUnset) dst.Behavior.TrimLine = src.Behavior.TrimLine;
  dst.Behavior.AutoHide = src.Behavior.AutoHide;
  dst.Behavior.TrimSpace = src.Behavior.TrimSpace;
  dst.Behavior.TrimTab = src.Behavior.TrimTab;
  dst.Behavior.Header.Hide = src.Behavior.Header.Hide;
  dst.Behavior.Footer.Hide = src.Behavior.Footer.Hide;
  dst.Behavior.Compact.Merge = src.Behavior.Compact.Merge;
  dst.Behavior.Structs.AutoHeader = src.Behavior.Structs.AutoHeader;
  if (!src.Behavior.Structs.Tags.empty()) dst.Behavior.Structs.Tags = src.Behavior.Structs.Tags;

  if (src.Widths.Global != 0) dst.Widths.Global = src.Widths.Global;
  mergeWidths(dst.Widths.PerColumn, src.Widths.PerColumn);

  dst.Header = mergeCellConfig(std::move(dst.Header), src.Header);
  dst.Row = mergeCellConfig(std::move(dst.Row), src.Row);
  dst.Footer = mergeCellConfig(std::move(dst.Footer), src.Footer);

  dst.Stream.Enable = dst.Stream.Enable || src.Stream.Enable;
  dst.Stream.StrictColumns = src.Stream.StrictColumns;
  // Stream.Widths and Counter stay as dst has them.
  return dst;
}

}  // namespace quorvane::table
