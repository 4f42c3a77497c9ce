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

#include <cstdint>
#include <functional>

#include "base/error.h"

namespace quorvane::table {

struct Limits {
  // The most bytes a drawn table may take; 0 for no limit. The size is reckoned from the
  // column widths (every content line at least as wide as their sum, plus its line feed), so a
  // table past the limit is refused before its lines are laid out in full. The error reads
  // "table of at least <N> bytes, past the limit of <MaxBytes> bytes".
  uint64_t MaxBytes = 0;
  // Asked between the steps of a pass before drawing starts (after each prepared row and once
  // the widths are known); an error ends the pass with that error. Unset: never asked.
  std::function<Status()> Check;
};

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_LIMITS_H_
