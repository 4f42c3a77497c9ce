// Cell merging as stages of a pass (table/merge.cc): which cells join their neighbours, and the
// widths their spans need.
#ifndef QUORVANE_TABLE_INTERNAL_MERGE_H_
#define QUORVANE_TABLE_INTERNAL_MERGE_H_

#include "base/error.h"
#include "table/config.h"
#include "table/internal/context.h"
#include "table/internal/stored.h"

namespace quorvane::table::internal {

// An error for a merge mode that does not exist, and when streaming, for any merging.
Status CheckMerging(const Config& config, bool streaming);

// Finds the merged cells of a pass (cells given the same text join; the header and footer from
// what they were prepared from, `stored`'s GivenCells) and blanks the cells that continue a
// span; false when no section merges. `FitMergedSpans` then widens the columns under compact
// spans, once the widths are measured.
bool FindMerges(renderContext& ctx, mergeContext& mctx, const Stored& stored);
void FitMergedSpans(renderContext& ctx, mergeContext& mctx);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_MERGE_H_
