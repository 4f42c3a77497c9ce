// The rules that narrow columns, in order: Widths.Global, then WithFitWidth (table/fit.cc).
#ifndef QUORVANE_TABLE_INTERNAL_FIT_H_
#define QUORVANE_TABLE_INTERNAL_FIT_H_

#include "base/error.h"
#include "table/internal/context.h"
#include "table/render/column_map.h"

namespace quorvane::table::internal {

// The only place that narrows a column. Every rule keeps each column at least as wide as its
// widest character plus its padding, and a title over a horizontal span whole over the span;
// a header that cannot wrap keeps `headerWidths` under Widths.Global. An error when the table
// cannot be fitted to WithFitWidth's width.
Status SolveWidths(renderContext& ctx, const mergeContext& mctx,
                   const render::ColumnMap<int>& headerWidths);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_FIT_H_
