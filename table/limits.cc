// The bounds of a render pass: the size of the drawn table against Limits.MaxBytes, and the
// caller's check.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "table/internal/context.h"
#include "table/table.h"

namespace quorvane::table {

namespace {

uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
  if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a) {
    return std::numeric_limits<uint64_t>::max();
  }
  return a * b;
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

uint64_t Table::linesFloor(std::span<const std::string> cells) const {
  if (cells.empty()) return 0;
  // Fitting to a width only adds lines; auto-formatting may change them, so it counts as one.
  if (IsOn(config.Row.Formatting.AutoFormat)) return 1;
  uint64_t most = 0;
  for (const std::string& cell : cells) {
    const std::string_view text = Trimmer(cell);
    most = std::max<uint64_t>(most, static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n')));
  }
  return most + 1;
}

Status Table::withinLimits(uint64_t lines, uint64_t lineBytes) const {
  if (limits.Check) {
    if (Status s = limits.Check(); !s.ok()) return s;
  }
  const uint64_t size = SaturatingProduct(lines, lineBytes);
  if (limits.MaxBytes == 0 || size <= limits.MaxBytes) return OkStatus();
  return Error(ErrorKind::kLimit, "table of at least " + std::to_string(size) + " bytes, past the limit of " +
               std::to_string(limits.MaxBytes) + " bytes");
}

Status Table::checkLimits(const renderContext& ctx) const {
  if (limits.MaxBytes == 0 && !limits.Check) return OkStatus();
  uint64_t lineBytes = newLine.size();
  for (int j = 0; j < ctx.numCols; ++j) {
    lineBytes += static_cast<uint64_t>(std::max(0, ctx.widths.row.Get(j)));
  }
  uint64_t lines = static_cast<uint64_t>(ctx.headerLines.numLines) +
                   static_cast<uint64_t>(ctx.footerLines.numLines);
  for (const LineMatrix& m : ctx.rowLines) lines += static_cast<uint64_t>(m.numLines);
  return withinLimits(lines, lineBytes);
}

}  // namespace quorvane::table
