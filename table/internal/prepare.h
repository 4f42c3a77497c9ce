// Preparation: a header's, row's or footer's cells become visual lines (trimming, tabs, titles,
// line feeds, each line fitted to its column's limit in the section's wrap mode), and the lines
// of a pass are fitted again once a width rule narrowed their columns.
//
// Free functions over plain data: the configuration they prepare under (the table's at the
// moment of `Header` or `Footer`, the pass's resolved one for the rows), the cells and a pool.
#ifndef QUORVANE_TABLE_INTERNAL_PREPARE_H_
#define QUORVANE_TABLE_INTERNAL_PREPARE_H_

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "table/config.h"
#include "table/internal/context.h"
#include "table/table.h"

namespace quorvane::table::internal {

// What preparation needs per column of one section, worked out once instead of per cell.
struct SectionPlan {
  std::vector<int> limit;  // content width limit per column, 0 for none
  int numCells = -1;       // the cell count the plan was made for
  bool breakLongWords = false;  // the columns cannot widen to a long word
};

// `text` trimmed by Behavior.TrimSpace and Behavior.TrimTab.
std::string_view Trimmed(const Config& config, std::string_view text);

// A row's cells trimmed into `trimmed`: a pass trims each cell once, and both the size floors
// and the preparation read the trimmed views.
void TrimCells(const Config& config, std::span<const std::string_view> cells,
               std::vector<std::string_view>& trimmed);

// The content width limit of a cell (0: none).
int ContentMaxWidth(const Config& config, int col, const CellConfig& section, int padLeft,
                    int padRight);

SectionPlan PlanSection(const Config& config, const CellConfig& section, int numCells);

// Cells (trimmed already, or not) prepared into `pool` under `section` and `plan`. With `stored`
// (the untrimmed cells' views, which outlive the pool), a row of one line that preparing leaves
// as it was refers to them instead of copying them into the pool.
LineMatrix PrepareTrimmed(const Config& config, std::span<const std::string_view> cells,
                          const CellConfig& section, const SectionPlan& plan, LinePool& pool,
                          const std::string_view* stored = nullptr);
LineMatrix PrepareInto(const Config& config, std::span<const std::string_view> cells,
                       const CellConfig& section, const SectionPlan& plan, LinePool& pool);
LineMatrix PrepareInto(const Config& config, std::span<const std::string> cells,
                       const CellConfig& section, const SectionPlan& plan, LinePool& pool);

// What a header or footer given now keeps to be laid out again over a span (GivenCells).
GivenCells GivenCellsOf(const Config& config, std::span<const std::string> cells,
                        const CellConfig& section);

// The visual lines of one header or footer, owned.
OwnedLines PrepareContent(const Config& config, std::span<const std::string> cells,
                          const CellConfig& section);

// Prepares the rows into the pass's pool (ctx.settings), each counted against the limits
// first: a table past its size limit is refused before its line matrix is laid out.
Status PrepareRows(renderContext& ctx, const RowStore& rows,
                   const OwnedLines& headers, size_t footerLines);

// A matrix of lines without cells widened to the pass's column count.
void EvenOutCells(renderContext& ctx, LineMatrix& lines);

// Fits again every prepared line wider than its column, so that no text is cut away; a row is
// prepared again from its stored cells `rows`. A cell that starts a horizontal span is fitted
// to the span's drawn width. `measured` is column j's widest measured width: only a column
// narrower than it can hold a line that does not fit.
// A title or footer cell over a span that was prepared to a narrower limit when given is laid
// out again over the span from `givenHeader` / `givenFooter`, under the settings of that moment.
void RefitLines(renderContext& ctx, const mergeContext& mctx,
                const RowStore& rows, const GivenCells& givenHeader,
                const GivenCells& givenFooter, const std::function<int(int)>& measured);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_PREPARE_H_
