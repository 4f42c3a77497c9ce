// Fitting natural column widths into a total width budget.
//
// Works on plain vectors indexed by column so that the procedure can be checked on its own;
// the table feeds it the natural widths, the hard minimums and the budget of one render pass.
#ifndef QUORVANE_TABLE_INTERNAL_SHRINK_H_
#define QUORVANE_TABLE_INTERNAL_SHRINK_H_

#include <vector>

namespace quorvane::table::internal {

// The budget for the columns alone: `global` minus the separators `sep`, not below 0, and not
// below one column each when there are columns.
int ShrinkTarget(int global, int sep, int numCols);

// Widths for `natural` squeezed towards `target`, never below the per-column `minimums` unless
// the minimums themselves exceed the target, in which case they are scaled down. Corrections that
// would push a column below its floor are skipped rather than made up elsewhere, so the sum may
// stay above `target`. Both vectors have one entry per column; every result is at least 1.
std::vector<int> ShrinkWidths(const std::vector<int>& natural, const std::vector<int>& minimums,
                              int target);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_SHRINK_H_
