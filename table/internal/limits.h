// The bounds of a render pass (table/limits.cc): the fewest bytes a content line and the fewest
// lines a row can take once drawn, the caller's check with the size against the limit, and
// both once the widths are known. Sums saturate.
#ifndef QUORVANE_TABLE_INTERNAL_LIMITS_H_
#define QUORVANE_TABLE_INTERNAL_LIMITS_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "base/error.h"
#include "table/config.h"
#include "table/internal/context.h"
#include "table/limits.h"
#include "table/table.h"

namespace quorvane::table::internal {

// The fewest bytes a content line of `numCols` columns takes: each column at least as wide as
// the stored header's, unless widths are fixed, shrunk to a table width or hidden when empty.
uint64_t LineBytesFloor(const Config& config, const OwnedLines& headers, int numCols);

// Whether nothing can shorten a row's text: no width limit, table width, merging or
// auto-formatting.
bool RowsDrawnWhole(const Settings& settings);

// A row (its cells trimmed once for the pass) counted at the larger of its fewest lines times
// `lineBytes` and, when `drawnWhole`, the bytes of its text.
uint64_t RowBytesFloor(const Config& config, std::span<const std::string_view> cells,
                       uint64_t lineBytes, bool drawnWhole);

uint64_t BytesOf(uint64_t lines, uint64_t lineBytes);
uint64_t AddBytes(uint64_t a, uint64_t b);

// The caller's check, then `size` against Limits.MaxBytes (0: no limit here).
Status WithinLimits(const Limits& limits, uint64_t size);

// The pass's lines at their final widths against the limits, or the default bound.
Status CheckLimits(const Settings& settings, const renderContext& ctx);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_LIMITS_H_
