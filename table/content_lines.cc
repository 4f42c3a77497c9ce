// The one drawer of content lines (table/internal/content_lines.h).
#include "table/internal/content_lines.h"

namespace quorvane::table::internal {

void RunCallbacks(const CellCallbacks& cb, int numCols) {
  if (cb.Global) cb.Global();
  // Column hooks past the table's columns have no column to stand for.
  const size_t columns = static_cast<size_t>(numCols);
  for (size_t i = 0; i < cb.PerColumn.size() && i < columns; ++i) {
    if (cb.PerColumn[i]) cb.PerColumn[i]();
  }
}

ContentLines::ContentLines(render::Renderer& renderer, const SectionStyle& style)
    : renderer_(renderer), section_(*style.section), numCols_(style.numCols) {
  f_.Row.Position = style.position;
  f_.Row.Widths = *style.widths;
  f_.Row.ColMaxWidths = section_.ColMaxWidths;
  f_.Level = style.level;
  f_.HasFooter = style.hasFooter;
  for (int col = 0; col < numCols_; ++col) {
    render::CellContext& c = f_.Row.Current.Slot(col);
    const Align* a = style.aligns->Find(col);
    c.Align = a ? render::TextAlignOf(*a) : render::TextAlign::kUnset;
    const Padding* p = style.pads->Find(col);
    c.Padding = p ? *p : Padding();
  }
}

void ContentLines::Draw(render::Location location, std::span<const std::string_view> cells,
                        const render::ColumnMap<render::MergeState>* merges) {
  static constexpr render::MergeState kNone;
  RunCallbacks(section_.Callbacks, numCols_);
  f_.Row.Location = location;
  // Merge states are written only on lines that have them and on the line after: most lines
  // have none, and their cells keep the unmerged state the last write left.
  const bool merged = merges != nullptr && !merges->Empty();
  const bool writeMerges = merged || mergesWritten_;
  mergesWritten_ = merged;
  for (int col = 0; col < numCols_; ++col) {
    // Every column was made by the constructor: Find never misses.
    render::CellContext& c = *f_.Row.Current.Find(col);
    const size_t i = static_cast<size_t>(col);
    c.Data = i < cells.size() ? cells[i] : std::string_view();
    if (writeMerges) {
      const render::MergeState* m = merged ? merges->Find(col) : nullptr;
      c.Merge = m ? *m : kNone;
    }
  }
  render::DrawContent(renderer_, f_);
}

}  // namespace quorvane::table::internal
