// What a table holds between drawings, as plain data: the stored rows, the header and footer as
// prepared when they were given, and what they were prepared from. The drawing stages read it by
// const reference (table/internal/draw.h, stream.h, merge.h); `Table` holds one, so this header
// ships with the public ones, but it is no part of the API.
#ifndef QUORVANE_TABLE_INTERNAL_STORED_H_
#define QUORVANE_TABLE_INTERNAL_STORED_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <string>
#include <vector>

#include "table/config.h"
#include "table/internal/row_store.h"
#include "table/render/column_map.h"

namespace quorvane::table {

// A line matrix owned by the table (the stored header and footer).
using OwnedLines = std::vector<std::vector<std::string>>;

namespace internal {

// What a header or a footer was prepared from when it was given: its cells as filtered and
// trimmed then, each cell's content limit (0: none) and the fitting settings of that moment. A
// pass that finds a title merged across columns lays it out again from these over the whole
// span (internal::RefitLines, table/prepare.cc).
struct GivenCells {
  std::vector<std::string> cells;
  std::vector<int> limit;
  Wrap wrapMode = Wrap::kNone;
  bool bothTrims = false;
  bool autoFormat = false;
};

// The sections a table stores.
struct Stored {
  RowStore rows;
  OwnedLines headers;
  OwnedLines footers;
  GivenCells givenHeader;
  GivenCells givenFooter;
};

// The widths each section measured, kept as long as the table and only ever raised: a later
// pass never draws a column narrower than an earlier one measured it.
struct MeasuredWidths {
  render::ColumnMap<int> header;
  render::ColumnMap<int> row;
  render::ColumnMap<int> footer;
};

}  // namespace internal
}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_INTERNAL_STORED_H_
