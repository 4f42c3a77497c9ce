// The bounds of a render pass: the size of the drawn table against Limits.MaxBytes, and the
// caller's check.
#include <algorithm>
#include <limits>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "base/unicode.h"
#include "base/utf8.h"
#include "table/internal/context.h"
#include "table/width/tab.h"
#include "table/table.h"

namespace quorvane::table {

namespace {

uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
  if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a) {
    return std::numeric_limits<uint64_t>::max();
  }
  return a * b;
}

uint64_t SaturatingSum(uint64_t a, uint64_t b) {
  return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}

}  // namespace

Option WithLimits(table::Limits limits) {
  return [limits = std::move(limits)](Table& t) { t.limits = limits; };
}

uint64_t Table::lineBytesFloor() const {
  // A drawn cell takes at least as many bytes as its column is wide (no character is wider than
  // its encoding), and a column is at least as wide as its header and at least 1, unless
  // widths are fixed, shrunk to a table width or hidden when empty: nothing is assumed then.
  uint64_t floor = newLine.size();
  if (config.Widths.Global > 0 || IsOn(config.Behavior.AutoHide)) return floor;
  render::ColumnMap<int> header;
  std::vector<std::string_view> cells;
  for (const auto& line : headers) {
    cells.assign(line.begin(), line.end());
    updateWidths(cells, header, config.Header.Padding);
  }
  const int n = maxColumns();
  for (int j = 0; j < n; ++j) {
    if (config.Widths.PerColumn.contains(j)) continue;
    floor += static_cast<uint64_t>(std::max(1, header.Get(j)));
  }
  return floor;
}

bool Table::rowsDrawnWhole() const {
  // Only a width limit, a table width, merging or auto-formatting can shorten a row's text.
  const CellConfig& row = config.Row;
  return !fitWidth && config.MaxWidth == 0 && config.Widths.Global <= 0 &&
         config.Widths.PerColumn.empty() && row.ColMaxWidths.Global <= 0 &&
         row.ColMaxWidths.PerColumn.empty() &&
         row.Merging.Mode == kMergeNone && row.Formatting.MergeMode == kMergeNone &&
         !IsOn(row.Formatting.AutoFormat);
}

uint64_t Table::wholeCellsFloor(std::span<const std::string_view> cells) const {
  // Each line of a cell drawn whole shows at least everything from its first to its last
  // non-blank character, and each tab there as TabWidth spaces. The tab width is asked only
  // once a tab is met: detecting it may read files, which a tab-free table never needs.
  uint64_t tabExtra = 0;
  bool tabWidthKnown = false;
  uint64_t bytes = 0;
  for (const std::string_view cell : cells) {
    for (std::string_view rest = cell; !rest.empty();) {
      const size_t nl = rest.find('\n');
      std::string_view line = rest.substr(0, nl);
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
      while (!line.empty() && IsWhiteSpace(DecodeRune(line, 0).rune)) {
        line.remove_prefix(static_cast<size_t>(DecodeRune(line, 0).size));
      }
      while (!line.empty() && IsWhiteSpace(DecodeLastRune(line).rune)) {
        line.remove_suffix(static_cast<size_t>(DecodeLastRune(line).size));
      }
      const auto tabs = static_cast<uint64_t>(std::count(line.begin(), line.end(), '\t'));
      if (tabs > 0 && !tabWidthKnown) {
        tabExtra = static_cast<uint64_t>(std::max(0, width::TabWidth() - 1));
        tabWidthKnown = true;
      }
      bytes = SaturatingSum(bytes, SaturatingSum(line.size(), SaturatingProduct(tabs, tabExtra)));
    }
  }
  return bytes;
}

uint64_t Table::rowBytesFloor(std::span<const std::string_view> cells, uint64_t lineBytes,
                              bool drawnWhole) const {
  const uint64_t lines = SaturatingProduct(linesFloor(cells), lineBytes);
  if (!drawnWhole || cells.empty()) return lines;
  return std::max(lines, SaturatingSum(wholeCellsFloor(cells), newLine.size()));
}

uint64_t Table::linesFloor(std::span<const std::string_view> cells) const {
  if (cells.empty()) return 0;
  // Fitting to a width only adds lines; auto-formatting may change them, so it counts as one.
  if (IsOn(config.Row.Formatting.AutoFormat)) return 1;
  uint64_t most = 0;
  for (const std::string_view text : cells) {
    most = std::max<uint64_t>(most, static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n')));
  }
  return most + 1;
}

uint64_t Table::bytesOf(uint64_t lines, uint64_t lineBytes) { return SaturatingProduct(lines, lineBytes); }

uint64_t Table::addBytes(uint64_t a, uint64_t b) { return SaturatingSum(a, b); }

Status Table::withinLimits(uint64_t size) const {
  if (limits.Check) {
    if (Status s = limits.Check(); !s.ok()) return s;
  }
  if (limits.MaxBytes == 0 || size <= limits.MaxBytes) return OkStatus();
  return Error(ErrorKind::kResourceExhausted, "table of at least " + std::to_string(size) +
                                                  " bytes, past the limit of " +
                                                  std::to_string(limits.MaxBytes) + " bytes");
}

uint64_t Table::sizeBound() const {
  return limits.MaxBytes > 0 ? limits.MaxBytes : kDefaultMaxBytes;
}

Status Table::checkLimits(const renderContext& ctx) const {
  uint64_t lineBytes = newLine.size();
  for (int j = 0; j < ctx.numCols; ++j) {
    lineBytes += static_cast<uint64_t>(std::max(0, ctx.widths.Get(j)));
  }
  uint64_t lines = static_cast<uint64_t>(ctx.headerLines.numLines) +
                   static_cast<uint64_t>(ctx.footerLines.numLines);
  for (const LineMatrix& m : ctx.rowLines) lines += static_cast<uint64_t>(m.numLines);
  const uint64_t size = SaturatingProduct(lines, lineBytes);
  if (limits.MaxBytes > 0 || limits.Check) return withinLimits(size);
  if (size <= kDefaultMaxBytes) return OkStatus();
  return Error(ErrorKind::kResourceExhausted,
               "table of at least " + std::to_string(size) + " bytes, past the default bound of " +
                   std::to_string(kDefaultMaxBytes) + " bytes (set another with WithLimits)");
}

}  // namespace quorvane::table
