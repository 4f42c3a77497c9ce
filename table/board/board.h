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
// `out`. Write and render failures are not reported: whatever was written stays written.
void PrintTable(std::span<const quote::GetLatestData> board, std::shared_ptr<render::Writer> out);

// The same on standard output.
void PrintTable(std::span<const quote::GetLatestData> board);

}  // namespace quorvane::table::board

#endif  // QUORVANE_TABLE_BOARD_BOARD_H_
