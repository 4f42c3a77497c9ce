// The table's internal steps, reached one at a time. The engine's tests use this to pin a step
// (the visual lines of one row, a content limit, the alignments) without drawing a whole table;
// programs using the engine call the public members of `Table` only.
#ifndef QUORVANE_TABLE_INTERNAL_TABLE_STEPS_H_
#define QUORVANE_TABLE_INTERNAL_TABLE_STEPS_H_

#include <span>
#include <string>

#include "table/config.h"
#include "table/internal/draw.h"
#include "table/internal/prepare.h"
#include "table/render/column_map.h"
#include "table/table.h"

namespace quorvane::table::internal {

class TableSteps {
 public:
  // The visual lines of one header or row.
  static OwnedLines prepareContent(Table& t, std::span<const std::string> cells,
                                   const CellConfig& section) {
    return PrepareContent(t.config, cells, section);
  }

  // The content width limit of a cell (0: none).
  static int calculateContentMaxWidth(const Table& t, int col, const CellConfig& section,
                                      int padLeft, int padRight) {
    return ContentMaxWidth(t.config, col, section, padLeft, padRight);
  }

  // The alignment of every column of one section, over the table's columns.
  static render::ColumnMap<table::Align> buildAligns(const Table& t, const CellConfig& section) {
    return BuildAligns(section, ColumnCount(t.stored));
  }
};

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_TABLE_STEPS_H_
