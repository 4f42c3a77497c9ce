// Bounds on a render pass, for a caller that draws text it does not control: a limit on the
// size of the drawn table, and a check that may end the pass (a deadline, a cancellation).
//
//   table::Limits limits;
//   limits.MaxBytes = 1 << 20;
//   limits.Check = [] { return TimeLeft() ? OkStatus() : Status(Error("too late")); };
//   t->Options(WithLimits(limits));
//
// Both apply before the first byte is written: a pass they end writes nothing.
#ifndef QUORVANE_TABLE_LIMITS_H_
#define QUORVANE_TABLE_LIMITS_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstdint>
#include <functional>

#include "base/error.h"

namespace quorvane::table {

// The bound on a drawn table's size when no WithLimits sets one, so that no single setting (a
// huge width, a flood of rows) can make a pass take memory without end: 64 MiB. A pass refuses,
// before it writes anything, a table whose lines at their column widths come to more, and any
// width, padding or fit that alone passes it; a stream refuses such a row.
inline constexpr uint64_t kDefaultMaxBytes = uint64_t{64} << 20;

struct Limits {
  // The most bytes a drawn table (caption included) may take; 0 for no limit. The table is
  // drawn into memory first and written only when it is within the limit, so a table past it
  // writes nothing. Each row is first counted at the fewest bytes it can draw as (its lines,
  // blank ones included, times the column widths its header sets; with nothing to shorten
  // the rows, its text with tabs expanded), so that a huge table is refused before it is laid
  // out. The error reads "table of at least <N> bytes, past the limit of <MaxBytes> bytes".
  // 0: the default bound kDefaultMaxBytes, checked on the lines at their column widths without
  // drawing into memory. A stream holds each row to the bound as it is appended.
  uint64_t MaxBytes = 0;
  // Asked between the steps of a pass before anything is written (after each prepared row, once
  // the widths are known, once the table is drawn into memory when it is); an error ends the
  // pass with that error. Unset: never asked.
  std::function<Status()> Check;
};

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_LIMITS_H_
