// The frameless line renderer (table/render/internal/borderless.h).
#include "table/render/internal/borderless.h"

#include <utility>

#include "table/render/internal/measure.h"
#include "table/render/pad.h"
#include "table/width/cell_width.h"

namespace quorvane::table::render::internal {

Rendition Borderless::Config() const {
  Rendition r;
  r.Borders = Border{State::kOff, State::kOff, State::kOff, State::kOff};
  r.Symbols = NewSymbols(0);
  r.Settings.Separators = Separators{State::kOff, State::kOff, State::kOff, State::kOff};
  r.Settings.Lines = Lines{State::kOff, State::kOff, State::kOff, State::kOff};
  r.Settings.CompactMode = State::kOff;
  return r;
}

Status Borderless::Start(std::shared_ptr<Writer> w) {
  w_ = std::move(w);
  return OkStatus();
}

void Borderless::drawLine(const Formatting& ctx) {
  const RowContext& row = ctx.Row;
  line_.clear();
  for (int col = 0; col < row.Widths.End(); ++col) {
    const int width = row.Widths.Get(col);
    if (width < 1) continue;  // a hidden column, as the framed renderer hides it
    const CellContext* cell = row.Current.Find(col);
    if (cell == nullptr) {
      line_.append(static_cast<size_t>(width), ' ');
      continue;
    }
    // A text wider than its column (a character wider than it) is cut, a link it cuts closed,
    // and filled again to the column's width.
    std::string_view text = cell->Data;
    std::string cut;
    if (width::CellWidth(text) > width) {
      cut = CutToWidth(text, width);
      text = cut;
    }
    line_ += Pad(text, " ", width, NameOf(cell->Align));
  }
  line_ += '\n';
  // Nothing is reported from a drawing call: a failed write is dropped, as the framed renderer
  // drops it; the writer keeps it.
  if (w_) (void)w_->Write(line_);
}

}  // namespace quorvane::table::render::internal
