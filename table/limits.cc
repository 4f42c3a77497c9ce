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
#include "table/internal/limits.h"
#include "table/internal/settings.h"
#include "table/internal/widths.h"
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

// A drawn line ends in one line feed.
constexpr uint64_t kLineEnd = 1;

uint64_t WholeCellsFloor(std::span<const std::string_view> cells) {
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

uint64_t LinesFloor(const Config& config, std::span<const std::string_view> cells) {
  if (cells.empty()) return 0;
  // Fitting to a width only adds lines; auto-formatting may change them, so it counts as one.
  if (IsOn(config.Row.Formatting.AutoFormat)) return 1;
  uint64_t most = 0;
  for (const std::string_view text : cells) {
    most = std::max<uint64_t>(most, static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n')));
  }
  return most + 1;
}

}  // namespace

Option WithLimits(table::Limits limits) {
  return [limits = std::move(limits)](Table& t) { t.limits = limits; };
}

namespace internal {

uint64_t LineBytesFloor(const Config& config, const OwnedLines& headers, int numCols) {
  // A drawn cell takes at least as many bytes as its column is wide (no character is wider than
  // its encoding), and a column is at least as wide as its header and at least 1, unless
  // widths are fixed, shrunk to a table width or hidden when empty: nothing is assumed then.
  uint64_t floor = kLineEnd;
  if (config.Widths.Global > 0 || IsOn(config.Behavior.AutoHide)) return floor;
  render::ColumnMap<int> header;
  std::vector<std::string_view> cells;
  for (const auto& line : headers) {
    cells.assign(line.begin(), line.end());
    UpdateWidths(cells, header, config.Header.Padding);
  }
  for (int j = 0; j < numCols; ++j) {
    if (config.Widths.PerColumn.contains(j)) continue;
    floor += static_cast<uint64_t>(std::max(1, header.Get(j)));
  }
  return floor;
}

bool RowsDrawnWhole(const Settings& settings) {
  // Only a width limit, a table width, merging or auto-formatting can shorten a row's text.
  const Config& config = settings.config;
  const CellConfig& row = config.Row;
  return !settings.fitWidth && config.MaxWidth == 0 && config.Widths.Global <= 0 &&
         config.Widths.PerColumn.empty() && row.ColMaxWidths.Global <= 0 &&
         row.ColMaxWidths.PerColumn.empty() && settings.row.merge == kMergeNone &&
         !IsOn(row.Formatting.AutoFormat);
}

uint64_t RowBytesFloor(const Config& config, std::span<const std::string_view> cells,
                       uint64_t lineBytes, bool drawnWhole) {
  const uint64_t lines = SaturatingProduct(LinesFloor(config, cells), lineBytes);
  if (!drawnWhole || cells.empty()) return lines;
  return std::max(lines, SaturatingSum(WholeCellsFloor(cells), kLineEnd));
}

uint64_t BytesOf(uint64_t lines, uint64_t lineBytes) { return SaturatingProduct(lines, lineBytes); }

uint64_t AddBytes(uint64_t a, uint64_t b) { return SaturatingSum(a, b); }

Status WithinLimits(const Limits& limits, uint64_t size) {
  if (limits.Check) {
    if (Status s = limits.Check(); !s.ok()) return s;
  }
  if (limits.MaxBytes == 0 || size <= limits.MaxBytes) return OkStatus();
  return Error(ErrorKind::kResourceExhausted, "table of at least " + std::to_string(size) +
                                                  " bytes, past the limit of " +
                                                  std::to_string(limits.MaxBytes) + " bytes");
}

Status CheckLimits(const Settings& settings, const renderContext& ctx) {
  uint64_t lineBytes = kLineEnd;
  for (int j = 0; j < ctx.numCols; ++j) {
    lineBytes += static_cast<uint64_t>(std::max(0, ctx.widths.Get(j)));
  }
  uint64_t lines = static_cast<uint64_t>(ctx.headerLines.numLines) +
                   static_cast<uint64_t>(ctx.footerLines.numLines);
  for (const LineMatrix& m : ctx.rowLines) lines += static_cast<uint64_t>(m.numLines);
  const uint64_t size = SaturatingProduct(lines, lineBytes);
  const Limits& limits = settings.limits;
  if (limits.MaxBytes > 0 || limits.Check) return WithinLimits(limits, size);
  if (size <= kDefaultMaxBytes) return OkStatus();
  return Error(ErrorKind::kResourceExhausted,
               "table of at least " + std::to_string(size) + " bytes, past the default bound of " +
                   std::to_string(kDefaultMaxBytes) + " bytes (set another with WithLimits)");
}

}  // namespace internal

}  // namespace quorvane::table
