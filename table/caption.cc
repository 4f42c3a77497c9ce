// Captions: a section of one cell above or below a table. The width solver gives its block's
// width (table/fit.cc); its text is prepared into lines as a cell's text is, and the lines are
// drawn by the content-line drawer, through a frameless renderer, in the block at the spot's
// side of the table's drawn width.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/terminal_safe.h"

#include "table/internal/caption.h"
#include "table/internal/content_lines.h"
#include "table/internal/fit.h"
#include "table/internal/prepare_text.h"
#include "table/render/internal/borderless.h"
#include "table/width/cell_width.h"

namespace quorvane::table {

Option WithCaption(table::Caption c) {
  return [c = std::move(c)](Table& t) {
    t.caption = c;
    if (t.untrustedText) t.caption.Text = TerminalSafe(t.caption.Text);
  };
}

namespace internal {

namespace {

// The side of the table a spot puts the caption's block on, as an alignment.
std::string_view SideOf(CaptionSpot spot) {
  switch (spot) {
    case CaptionSpot::kTopCenter:
    case CaptionSpot::kBottomCenter:
      return kAlignCenter;
    case CaptionSpot::kTopRight:
    case CaptionSpot::kBottomRight:
      return kAlignRight;
    default:
      return kAlignLeft;
  }
}

// Where the block stands: the blanks before it, its width and the blanks after it, which are the
// three columns its lines are drawn in. A centred block has the odd blank on its left.
struct Placement {
  int before = 0;
  int block = 0;
  int after = 0;
};

Placement Place(int block, int drawnWidth, std::string_view side) {
  const int gap = drawnWidth - block;
  int before = 0;
  if (side == kAlignRight) before = gap;
  if (side == kAlignCenter) before = (gap + 1) / 2;
  return {before, block, gap - before};
}

// The caption's lines drawn as a one-cell section: the cell in the middle column, with blank
// columns beside it, by the drawer every section's content lines go through.
std::string DrawLines(std::span<const std::string> lines, const Placement& at,
                      std::string_view align) {
  render::ColumnMap<int> widths;
  widths.Set(0, at.before);
  widths.Set(1, at.block);
  widths.Set(2, at.after);
  render::ColumnMap<Align> aligns;
  aligns.Set(1, Align(align));
  const render::ColumnMap<Padding> pads;
  // A caption runs no cell callbacks.
  const CellConfig section;
  render::internal::Borderless renderer;
  const auto out = std::make_shared<render::BufferWriter>();
  (void)renderer.Start(out);  // cannot fail
  ContentLines drawer(renderer, SectionStyle{render::kPositionRow, render::LevelBody, &section,
                                             &widths, &aligns, &pads, 3, false});
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::array<std::string_view, 3> cells = {"", lines[i], ""};
    const render::Location location = i == 0                  ? render::kLocationFirst
                                      : i + 1 == lines.size() ? render::kLocationEnd
                                                              : render::kLocationMiddle;
    drawer.Draw(location, cells);
  }
  return out->str();
}

}  // namespace

bool HasCaption(const Caption& c) {
  return !c.Text.empty() && c.Spot >= kCaptionTopLeft && c.Spot <= kCaptionBottomRight;
}

bool CaptionAbove(const Caption& c) { return HasCaption(c) && c.Spot <= kCaptionTopRight; }

std::string CaptionLines(const Caption& c, int drawnWidth) {
  if (!HasCaption(c) || drawnWidth < 1) return {};
  // The block's width is the width solver's; here it is only placed and drawn.
  const int block = CaptionBlockWidth(c, drawnWidth);
  const std::vector<std::string> lines = PrepareWrapped(c.Text, block);
  const std::string_view side = SideOf(c.Spot);
  return DrawLines(lines, Place(block, drawnWidth, side),
                   c.Align.empty() ? side : std::string_view(c.Align));
}

int DrawnWidth(std::string_view table) {
  const size_t nl = table.find('\n');
  return width::CellWidth(table.substr(0, nl));
}

}  // namespace internal
}  // namespace quorvane::table
