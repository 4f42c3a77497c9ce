// Section callbacks: hooks a caller attaches to a section, run before each of its content lines
// (every visual line of a header, row or footer) is drawn, in batch and streaming mode.
#include "table/table.h"

namespace quorvane::table {

void Table::runCallbacks(const CellConfig& section) const {
  const CellCallbacks& cb = section.Callbacks;
  if (cb.Global) cb.Global();
  // Column hooks past the table's columns have no column to stand for.
  const size_t columns = static_cast<size_t>(getNumColsToUse());
  for (size_t i = 0; i < cb.PerColumn.size() && i < columns; ++i) {
    if (cb.PerColumn[i]) cb.PerColumn[i]();
  }
}

}  // namespace quorvane::table
