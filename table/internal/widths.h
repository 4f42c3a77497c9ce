// Measuring for the column widths of a pass (table/widths.cc).
#ifndef QUORVANE_TABLE_INTERNAL_WIDTHS_H_
#define QUORVANE_TABLE_INTERNAL_WIDTHS_H_

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "table/config.h"
#include "table/internal/context.h"
#include "table/render/column_map.h"

namespace quorvane::table::internal {

// Raises `widths` by the cells of one line, padding included.
void UpdateWidths(std::span<const std::string_view> cells, render::ColumnMap<int>& widths,
                  const CellPadding& padding);

// The pass's one width map (ctx.widths), the natural and fixed widths of its columns, from
// the prepared sections; each section's measured widths, which live as long as the table, are
// raised by them first.
void MeasureWidths(renderContext& ctx, render::ColumnMap<int>& headerWidths,
                   render::ColumnMap<int>& rowWidths, render::ColumnMap<int>& footerWidths);

// One flag per column, true for a column without row content, and the count of the others.
std::pair<std::vector<bool>, int> EmptyColumns(const renderContext& ctx);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_WIDTHS_H_
