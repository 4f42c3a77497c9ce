// The width solver (table/fit.cc): the one place that decides a width the drawing keeps. The
// rules that narrow columns, in order: Widths.Global, then WithFitWidth; and the width of a
// caption's block over the drawn table.
#ifndef QUORVANE_TABLE_INTERNAL_FIT_H_
#define QUORVANE_TABLE_INTERNAL_FIT_H_

#include "base/error.h"
#include "table/internal/context.h"
#include "table/render/column_map.h"
#include "table/table.h"

namespace quorvane::table::internal {

// What the first cells of spans were given as, for the rules that cut a cell to a content
// limit of its own column (MaxWidth's share, ColMaxWidths): the header's and the footer's
// cells as given, and the stored rows. None: such spans keep the widths measured.
struct GivenTexts {
  const GivenCells* header = nullptr;
  const GivenCells* footer = nullptr;
  const RowStore* rows = nullptr;
};

// The only place that decides a column's width once it is measured. Every rule keeps each column at
// least as wide as its widest character plus its padding, and a title over a horizontal span whole
// over the span; a header that cannot wrap keeps `headerWidths` under Widths.Global. An error when
// the table cannot be fitted to WithFitWidth's width. Where cells are cut to their columns' content
// limits, a span whose first cell was cut to its own column's is widened to what its text
// needs within the limits of all its columns together, as a fixed width counts over a span.
Status SolveWidths(renderContext& ctx, const mergeContext& mctx,
                   const render::ColumnMap<int>& headerWidths, const GivenTexts& given = {});

// The width of the block a caption is laid out in over a table drawn `drawnWidth` columns wide:
// Caption.Width where it is narrower, else the drawn width; widened to the caption's widest
// character, which cannot be broken, so that no text is lost, but never past the table.
int CaptionBlockWidth(const Caption& c, int drawnWidth);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_FIT_H_
