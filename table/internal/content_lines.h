// The one drawer of content lines: header, row and footer lines, in batch and streaming mode
// alike. What a section decides for every one of its lines (position, level, widths, each
// column's alignment and padding, its callbacks) is filled in once; each line then brings its
// location, its cells' text and merge state, and, where the caller has them, the lines around
// it. The context is reused from line to line so that its maps keep their storage, and the
// cells' text goes to the renderer once, as views.
#ifndef QUORVANE_TABLE_INTERNAL_CONTENT_LINES_H_
#define QUORVANE_TABLE_INTERNAL_CONTENT_LINES_H_

#include <span>
#include <string_view>

#include "table/config.h"
#include "table/render/column_map.h"
#include "table/render/renderer.h"

namespace quorvane::table::internal {

// What a section decides for each of its content lines.
struct SectionStyle {
  render::Position position = render::kPositionRow;
  render::Level level = render::LevelBody;
  const CellConfig* section = nullptr;
  const render::ColumnMap<int>* widths = nullptr;
  const render::ColumnMap<Align>* aligns = nullptr;
  const render::ColumnMap<Padding>* pads = nullptr;
  int numCols = 0;
  bool hasFooter = false;
};

// Runs a section's callbacks before one of its content lines of `numCols` columns is drawn.
void RunCallbacks(const CellCallbacks& callbacks, int numCols);

class ContentLines {
 public:
  ContentLines(render::Renderer& renderer, const SectionStyle& style);

  // The cells of the lines above and below the next line; empty unless the caller fills them.
  render::ColumnMap<render::CellContext>& previous() { return f_.Row.Previous; }
  render::ColumnMap<render::CellContext>& next() { return f_.Row.Next; }

  // Draws one line: `cells` ("" past their end) and their merge states (none: not merged).
  void Draw(render::Location location, std::span<const std::string_view> cells,
            const render::ColumnMap<render::MergeState>* merges = nullptr);

 private:
  render::Renderer& renderer_;
  const CellConfig& section_;
  int numCols_;
  render::Formatting f_;
  bool mergesWritten_ = false;  // the last line's cells carry merge states
};

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_CONTENT_LINES_H_
