// A render pass as free functions over plain data: the settings resolved when the pass began
// (internal::Settings), the sections the table stores (internal::Stored, read only) and the
// widths the sections measured (internal::MeasuredWidths, only raised). The pass owns its
// contexts (internal::Pass) and its writers; the table's writer, counters and renderer come in
// as `DrawTools`. Each section's lines are drawn by its drawer (table/internal/sections.h).
#ifndef QUORVANE_TABLE_INTERNAL_DRAW_H_
#define QUORVANE_TABLE_INTERNAL_DRAW_H_

#include <memory>
#include <vector>

#include "base/error.h"
#include "table/config.h"
#include "table/counter.h"
#include "table/internal/context.h"
#include "table/internal/stored.h"
#include "table/render/column_map.h"
#include "table/render/logger.h"
#include "table/render/renderer.h"
#include "table/render/writer.h"

namespace quorvane::table::internal {

struct Settings;

// What a drawing draws with: the table's writer, its counters (Config.Counter is added from the
// settings), its renderer and its debug log.
struct DrawTools {
  std::shared_ptr<render::Writer> writer;
  std::vector<std::shared_ptr<Counter>> counters;
  std::shared_ptr<render::Renderer> renderer;
  std::shared_ptr<render::Logger> logger;
};

// The table's column count: the widest of the header, the rows and the footer.
int ColumnCount(const Stored& stored);

// The alignment texts of a section's `numCols` columns ("decimal" as "right"), as drawn and
// as the output formats write them.
render::ColumnMap<Align> BuildAligns(const CellConfig& section, int numCols);

// What a pass refuses before it prepares anything, in this order: the wrong mode, a row the
// table lost (`lostRow`), the settings check's refusal (`settingsChecked`), a merge mode.
Status CheckPass(const Settings& settings, const Status& lostRow, const Status& settingsChecked);

// The pass's contexts: the rows prepared, the stored header and footer referred to, decimal
// columns padded, merges found and the widths measured (`measured` raised).
Pass PrepareContexts(const Settings& settings, const Stored& stored, MeasuredWidths& measured,
                     const DrawTools& tools);

// Brings the prepared lines to their final widths (fitting, lines fitted again), or says why
// the table is refused: its limits, or a width it cannot be fitted to.
Status SettleLines(renderContext& ctx, const mergeContext& mctx, const Stored& stored,
                   const MeasuredWidths& measured);

// The outcome of a drawing from its first failed write and the renderer's close: the write's
// failure first.
Status DrawingOutcome(const Status& written, const Status& closed);

// The whole render pass, from the resolved and checked settings to the written table.
Status RenderPass(const Settings& settings, const Stored& stored, MeasuredWidths& measured,
                  const DrawTools& tools);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_DRAW_H_
