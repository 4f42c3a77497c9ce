// Preparation of header and row cells into line matrices, the column count, and the alignment
// and padding of each column.
#include <algorithm>
#include <cstring>

#include "base/internal/byte_scan.h"
#include "table/internal/breaking.h"
#include "table/internal/context.h"
#include "table/table.h"
#include "table/title.h"
#include "table/width/cell_width.h"
#include "table/width/tab.h"
#include "table/width/truncate.h"
#include "table/width/width.h"
#include "table/width/wrap.h"

namespace quorvane::table {

namespace {

constexpr std::string_view kEllipsis = "…";

std::string ExpandTabs(std::string_view text) {
  const std::string spaces(static_cast<size_t>(width::TabWidth()), ' ');
  std::string out;
  out.reserve(text.size() + spaces.size());
  for (char c : text) {
    if (c == '\t') {
      out += spaces;
    } else {
      out += c;
    }
  }
  return out;
}

// How the lines of one section's cells are fitted to their limits.
struct FitRules {
  int wrapMode = kWrapNone;
  // Normal wrapping drops the blanks at its breaks only when both trimming switches are on.
  bool bothTrims = false;
  bool autoFormat = false;
};

// Appends to `out` one line of a cell fitted to `limit` (at least 1) under the wrap mode:
// wrapped into lines, cut with an ellipsis, or broken into marked pieces; under any other mode
// it stays as it is.
void FitLine(std::string_view line, int limit, const FitRules& rules, LinePool& pool,
             std::vector<std::string_view>& out) {
  switch (rules.wrapMode) {
    case kWrapNormal: {
      width::Wrapped w = rules.bothTrims ? width::WrapString(line, limit)
                                         : width::WrapStringWithSpaces(line, limit);
      for (std::string& l : w.lines) out.push_back(pool.Keep(std::move(l)));
      break;
    }
    case kWrapTruncate:
      if (width::Width(line) > limit) {
        const int ellipsis = width::Width(kEllipsis);
        out.push_back(pool.Keep(limit >= ellipsis
                                    ? width::Truncate(line, limit - ellipsis, kEllipsis)
                                    : width::Truncate(line, limit)));
      } else {
        out.push_back(line);
      }
      break;
    case kWrapBreak:
      for (std::string& piece : internal::BreakLine(line, limit))
        out.push_back(pool.Keep(std::move(piece)));
      break;
    default:
      out.push_back(line);
  }
}

// Appends to `out` the visual lines of one trimmed cell: its tabs expanded, auto-formatted when
// the section asks for it, split at line feeds, and each line fitted to `limit` (0: no limit).
// Text made here is kept in the pool.
void PrepareCell(std::string_view text, int limit, const FitRules& rules, LinePool& pool,
                 std::vector<std::string_view>& out) {
  // One pass over the (usually short) text instead of a search per character kind.
  bool hasTab = false, hasNewline = false;
  if (HasControlByte(text)) {
    hasTab = text.find('\t') != std::string_view::npos;
    hasNewline = text.find('\n') != std::string_view::npos;
  }
  if (hasTab) text = pool.Keep(ExpandTabs(text));
  if (rules.autoFormat) {
    text = pool.Keep(AutoFormatTitle(text));
    hasNewline = text.find('\n') != std::string_view::npos;
  }
  for (size_t start = 0;;) {
    const size_t nl = hasNewline ? text.find('\n', start) : std::string_view::npos;
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (limit > 0) {
      FitLine(line, limit, rules, pool, out);
    } else {
      out.push_back(line);
    }
    if (nl == std::string_view::npos) return;
    start = nl + 1;
  }
}

// Lays the lines of every cell side by side at the end of the pool: line k holds each cell's
// k-th line, or "" where a cell has fewer. Returns the number of lines.
int LayOut(std::span<const std::vector<std::string_view>> cellLines, LinePool& pool) {
  size_t numLines = 0;
  for (const auto& lines : cellLines) numLines = std::max(numLines, lines.size());
  const size_t n = cellLines.size();
  const size_t offset = pool.cells.size();
  pool.cells.resize(offset + numLines * n);
  for (size_t i = 0; i < n; ++i) {
    const auto& lines = cellLines[i];
    for (size_t k = 0; k < lines.size(); ++k) pool.cells[offset + k * n + i] = lines[k];
  }
  return static_cast<int>(numLines);
}

}  // namespace

Table::SectionPlan Table::planSection(const CellConfig& section, int numCells) const {
  CellConfig adjusted;
  const CellConfig* cfg = &section;
  // A table width limit without any fixed widths is shared out evenly as a per-cell limit.
  if (config.MaxWidth > 0 && config.Widths.Global < 1 && config.Widths.PerColumn.empty() &&
      numCells > 0) {
    adjusted = section;
    adjusted.ColMaxWidths.Global = config.MaxWidth / numCells;
    cfg = &adjusted;
  }
  SectionPlan plan;
  plan.numCells = numCells;
  plan.limit.resize(static_cast<size_t>(numCells));
  for (int i = 0; i < numCells; ++i) {
    const Padding& pad = section.Padding.For(static_cast<size_t>(i));
    plan.limit[static_cast<size_t>(i)] = calculateContentMaxWidth(
        i, *cfg, width::CellWidth(pad.Left), width::CellWidth(pad.Right), false);
  }
  return plan;
}

int Table::calculateContentMaxWidth(int col, const CellConfig& section, int padLeft, int padRight,
                                    bool streaming) const {
  int constraint = 0;
  if (streaming && hasPrinted) {
    constraint = streamWidths.Get(col);
  } else if ((config.Widths.Global >= 1 || !config.Widths.PerColumn.empty()) &&
             (MapperGet(config.Widths.PerColumn, col) > 0 || config.Widths.Global > 0)) {
    const int fixed = MapperGet(config.Widths.PerColumn, col);
    constraint = fixed > 0 ? fixed : config.Widths.Global;
  } else if (MapperGet(section.ColMaxWidths.PerColumn, col) > 0) {
    constraint = MapperGet(section.ColMaxWidths.PerColumn, col);
  } else if (section.ColMaxWidths.Global > 0) {
    constraint = section.ColMaxWidths.Global;
  } else if (config.MaxWidth > 0 && section.Formatting.AutoWrap != kWrapNone) {
    constraint = config.MaxWidth;
  }
  return std::max(0, constraint - padLeft - padRight);
}

LineMatrix Table::prepareInto(std::span<const std::string> cells, const CellConfig& section,
                              const SectionPlan& plan, LinePool& pool) const {
  const int n = static_cast<int>(cells.size());
  LineMatrix m;
  m.offset = pool.cells.size();
  m.numCells = n;
  if (n == 0) return m;
  const FitRules rules{section.Formatting.AutoWrap,
                       IsOn(config.Behavior.TrimSpace) && IsOn(config.Behavior.TrimTab),
                       IsOn(section.Formatting.AutoFormat)};
  const auto limitOf = [&](int i) {
    return i < plan.numCells ? plan.limit[static_cast<size_t>(i)] : 0;
  };

  // Most rows are cells of one line that need no change: they go straight in as views. At the
  // first cell that needs more, the row starts over below.
  if (!rules.autoFormat) {
    bool plain = true;
    for (int i = 0; i < n && plain; ++i) {
      const std::string_view text = Trimmer(cells[static_cast<size_t>(i)]);
      plain = !HasControlByte(text) && limitOf(i) <= 0;
      if (plain) pool.cells.push_back(text);
    }
    if (plain) {
      m.numLines = 1;
      return m;
    }
    pool.cells.resize(m.offset);
  }

  // The lines of every cell, then laid side by side.
  std::vector<std::vector<std::string_view>>& cellLines = pool.scratch;
  if (cellLines.size() < static_cast<size_t>(n)) cellLines.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::vector<std::string_view>& lines = cellLines[static_cast<size_t>(i)];
    lines.clear();
    PrepareCell(Trimmer(cells[static_cast<size_t>(i)]), limitOf(i), rules, pool, lines);
  }
  m.numLines = LayOut(std::span(cellLines).first(static_cast<size_t>(n)), pool);
  return m;
}

OwnedLines Table::prepareContent(std::span<const std::string> cells, const CellConfig& section) {
  LinePool pool;
  const SectionPlan plan = planSection(section, static_cast<int>(cells.size()));
  const LineMatrix m = prepareInto(cells, section, plan, pool);
  OwnedLines lines(static_cast<size_t>(m.numLines));
  for (int k = 0; k < m.numLines; ++k) {
    for (std::string_view cell : m.Line(pool, k)) lines[static_cast<size_t>(k)].emplace_back(cell);
  }
  return lines;
}

int Table::maxColumns() const {
  size_t n = headers.empty() ? 0 : headers.front().size();
  for (const auto& row : rows) n = std::max(n, row.size());
  if (!footers.empty()) n = std::max(n, footers.front().size());
  return static_cast<int>(n);
}

int Table::getNumColsToUse() const {
  if (config.Stream.Enable && hasPrinted) return streamNumCols;
  if (isBatchRenderNumColsSet) return batchRenderNumCols;
  return maxColumns();
}

void Table::prepareWithMerges(renderContext& ctx, LineMatrix& lines) {
  // Merging is off: only evens out the cell count. Every line of a pooled matrix already has
  // the same count, so only a matrix of lines without cells could need widening.
  if (lines.numLines == 0 || lines.numCells > 0) return;
  const int target = maxColumns();
  if (target == 0) return;
  const size_t offset = ctx.pool.cells.size();
  ctx.pool.cells.resize(offset + static_cast<size_t>(lines.numLines) * target);
  lines.offset = offset;
  lines.numCells = target;
}

}  // namespace quorvane::table
