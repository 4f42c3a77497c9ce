// The working state of one render pass: the prepared line matrices of every section, the
// column widths, and the merge maps.
//
// Prepared lines refer to text instead of copying it: a cell that preparation leaves unchanged
// is a view into the table's stored row, and text that preparation creates lives in the pass's
// arena. Both outlive the pass's use of them.
//
// Internal to the table: only the stages of a render pass (table/internal/draw.h and the stage
// headers beside it) and a stream's state (table/internal/stream.h) read it.
#ifndef QUORVANE_TABLE_INTERNAL_CONTEXT_H_
#define QUORVANE_TABLE_INTERNAL_CONTEXT_H_

#include <cassert>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "table/config.h"
#include "table/render/column_map.h"
#include "table/render/logger.h"
#include "table/render/renderer.h"

namespace quorvane::table {

class Table;

namespace internal {
struct Settings;
}  // namespace internal

// The cells of all prepared lines of a pass, line after line, and the text preparation made.
struct LinePool {
  std::vector<std::string_view> cells;
  // A deque keeps every string where it is, so views into earlier texts stay valid.
  std::deque<std::string> arena;
  // Per-cell line lists reused from one preparation to the next.
  std::vector<std::vector<std::string_view>> scratch;
  // A row's cells trimmed, reused from one row to the next.
  std::vector<std::string_view> trimmed;

  std::string_view Keep(std::string text) { return arena.emplace_back(std::move(text)); }
};

// One header, row or footer prepared into visual lines of `numCells` cells each, stored in a
// LinePool from `offset` on; or, for a row of one line that preparing left as it was, the row
// store's own views of it (`stored`), which outlive the pass. A matrix may have no lines.
struct LineMatrix {
  size_t offset = 0;
  int numLines = 0;
  int numCells = 0;
  const std::string_view* stored = nullptr;
  // Every cell was measured within its limit as it was prepared: no character is too wide.
  bool withinLimits = false;

  std::span<const std::string_view> Line(const LinePool& pool, int k) const {
    const std::string_view* first = stored != nullptr ? stored : pool.cells.data() + offset;
    return {first + static_cast<size_t>(k) * numCells, static_cast<size_t>(numCells)};
  }

  // The index in the pool of cell `col` of line `k`, for a step that changes it. Only a pass
  // that keeps every row in its pool changes cells (see PrepareRows).
  size_t Index(int k, size_t col) const {
    assert(stored == nullptr);
    return offset + static_cast<size_t>(k) * static_cast<size_t>(numCells) + col;
  }
};

// A text that decimal alignment put in the pool in place of `original` (table/decimal.cc).
struct DecimalEdit {
  size_t index = 0;  // in LinePool::cells
  int col = 0;
  const char* padded = nullptr;
  std::string_view original;
};

struct renderContext {
  // The settings of the pass, resolved when it began (table/internal/settings.h).
  const internal::Settings* settings = nullptr;
  std::shared_ptr<render::Renderer> renderer;
  render::Rendition cfg;
  int numCols = 0;
  LineMatrix headerLines;
  std::vector<LineMatrix> rowLines;
  LineMatrix footerLines;
  // The column widths of the pass, one map for every section, so that the header, the rows and
  // the footer line up. Decided by the layout (widths.cc, merge.cc, fit.cc, refitting).
  render::ColumnMap<int> widths;
  bool footerPrepared = false;
  std::vector<bool> emptyColumns;
  int visibleColCount = 0;
  std::shared_ptr<render::Logger> logger;
  LinePool pool;
  // Set when the pass's limits end it before anything is drawn.
  Status stopped;
  // The pass's first failed write, once there is one: drawing stops there.
  const render::StickyWriter* output = nullptr;
  // What decimal alignment padded, so that a column narrowed later can take it back.
  std::vector<DecimalEdit> decimalEdits;
};

// A horizontal span whose text is kept out of the column measuring (compact merging), to be
// put back once the widths are known.
struct MergedSpan {
  LineMatrix lines;
  int col = 0;
  int span = 0;
  const CellPadding* padding = nullptr;
  std::vector<std::string_view> texts;  // the first cell's text, line by line
};

// Merge maps of a pass. With merging off every map stays empty and every cell's MergeState is
// the zero value.
struct mergeContext {
  render::ColumnMap<render::MergeState> headerMerges;
  // By row index; rows past its end have no merges.
  std::vector<render::ColumnMap<render::MergeState>> rowMerges;
  render::ColumnMap<render::MergeState> footerMerges;
  render::ColumnMap<bool> horzMerges;
  std::vector<MergedSpan> spans;
};

// The contexts of one render pass, owned by the pass.
struct Pass {
  renderContext ctx;
  mergeContext merges;
};

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_INTERNAL_CONTEXT_H_
