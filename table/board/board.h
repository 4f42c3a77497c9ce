// The quotation table: the board of one reply drawn as a seven-column ASCII table with its
// footnotes.
#ifndef QUORVANE_TABLE_BOARD_BOARD_H_
#define QUORVANE_TABLE_BOARD_BOARD_H_

#include <memory>
#include <span>

#include "quote/latest.h"
#include "table/render/writer.h"

namespace quorvane::table::board {

// Draws `board` (records in the order given, possibly none) and the three footnote lines to
// `out`. Every text of a record is shown through `TerminalSafe`. The first write that fails
// stops the drawing and is returned: whatever was written before stays written, and no
// footnotes follow. Nothing else in the drawing can fail.
Status PrintTable(std::span<const quote::GetLatestData> board,
                  const std::shared_ptr<render::Writer>& out);

}  // namespace quorvane::table::board

#endif  // QUORVANE_TABLE_BOARD_BOARD_H_
