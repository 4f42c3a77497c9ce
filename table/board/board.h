// The quotation table: the board of one reply drawn as a seven-column ASCII table with its
// footnotes.
#ifndef QUORVANE_TABLE_BOARD_BOARD_H_
#define QUORVANE_TABLE_BOARD_BOARD_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/deadline.h"
#include "base/error.h"
#include "quote/latest.h"
#include "table/render/writer.h"

namespace quorvane::table::board {

// A drawn table is refused past this many bytes. A real board draws in about 3 KB; a table of
// 16 MiB is no board, only a reply built to flood the terminal, and the lines laid out for a
// table this size already take tens of megabytes.
inline constexpr uint64_t kMaxTableBytes = uint64_t{16} << 20;

// "table of at least <at_least> bytes, past the limit of 16777216 bytes", a kResourceExhausted
// error.
Error TableTooLarge(uint64_t at_least);

// What decoding a reply for a board may hold: the texts the board shows, all records together,
// within kMaxTableBytes (past it, TableTooLarge), and `deadline` (may be null).
quote::DecodeBounds ReplyBounds(const Deadline* deadline);

// Draws `board` (records in the order given, possibly none) and the three footnote lines to
// `out`. Every text of a record is shown through `TerminalSafe`; a record's text is released as
// soon as its row holds the shown copy, so the board is never held twice; once the shown texts
// pass kMaxTableBytes the table is refused before more is copied. `deadline` (if given) is looked
// at while the texts are made safe and between the steps of preparing the table. Nothing is
// written before the whole table is prepared. The error's kind tells how the drawing ended:
//   kResourceExhausted  the table would pass kMaxTableBytes (TableTooLarge); nothing written
//   kDeadlineExceeded   `deadline` passed while the table was prepared; nothing written
//   kMemory             memory ran out, before or while the table was written
//   otherwise           the first write that failed, as `out` reported it (kWrite from a
//                       descriptor): what was written before stays, and no footnotes follow
Status PrintTable(std::vector<quote::GetLatestData> board,
                  const std::shared_ptr<render::Writer>& out,
                  const Deadline* deadline = nullptr);

}  // namespace quorvane::table::board

#endif  // QUORVANE_TABLE_BOARD_BOARD_H_
