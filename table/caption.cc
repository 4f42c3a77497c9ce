// Captions: text above or below a table, wrapped and aligned to the table's drawn width.
#include <algorithm>
#include <string>

#include "base/terminal_safe.h"

#include "table/internal/breaking.h"
#include "table/internal/caption.h"
#include "table/render/internal/measure.h"
#include "table/render/pad.h"
#include "table/width/cell_width.h"
#include "table/width/styles.h"

namespace quorvane::table {

Option WithCaption(table::Caption c) {
  return [c = std::move(c)](Table& t) {
    t.caption = c;
    if (t.untrustedText) t.caption.Text = TerminalSafe(t.caption.Text);
  };
}

namespace internal {

namespace {

// The side a spot puts its block on: 0 left, 1 center, 2 right.
int SideOf(int spot) { return (spot - 1) % 3; }

constexpr std::string_view kSideAligns[] = {kAlignLeft, kAlignCenter, kAlignRight};

}  // namespace

bool HasCaption(const Caption& c) {
  return !c.Text.empty() && c.Spot >= kCaptionTopLeft && c.Spot <= kCaptionBottomRight;
}

bool CaptionAbove(const Caption& c) { return HasCaption(c) && c.Spot <= kCaptionTopRight; }

std::string CaptionLines(const Caption& c, int drawnWidth) {
  if (!HasCaption(c) || drawnWidth < 1) return {};
  const int block = c.Width > 0 ? std::min(c.Width, drawnWidth) : drawnWidth;
  const std::string_view side = kSideAligns[SideOf(c.Spot)];
  const std::string_view align = c.Align.empty() ? side : std::string_view(c.Align);
  std::string out;
  // Line feeds in the text start new paragraphs; each is wrapped on its own.
  const std::string_view text = c.Text;
  for (size_t start = 0;;) {
    const size_t nl = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    // A word wider than the block is broken between clusters: the caption never widens the
    // table and loses no text.
    std::vector<std::string> lines = WrapFitting(paragraph, block, true);
    if (lines.empty()) lines.emplace_back();
    if (lines.size() > 1) {
      const std::vector<std::string_view> views(lines.begin(), lines.end());
      if (width::NeedsStyleCarry(views)) lines = width::CloseStylesPerLine(views);
    }
    for (const std::string& line : lines) {
      // Only a character wider than the whole block is still too wide.
      std::string fitted =
          width::CellWidth(line) > block ? render::internal::CutToWidth(line, block) : line;
      out += render::Pad(render::Pad(fitted, " ", block, align), " ", drawnWidth, side);
      out += '\n';
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

int DrawnWidth(std::string_view table) {
  const size_t nl = table.find('\n');
  return width::CellWidth(table.substr(0, nl));
}

std::string WithCaptionLines(const Caption& c, std::string_view table) {
  const std::string lines = CaptionLines(c, DrawnWidth(table));
  std::string out;
  out.reserve(table.size() + lines.size());
  if (CaptionAbove(c)) out += lines;
  out += table;
  if (!CaptionAbove(c)) out += lines;
  return out;
}

}  // namespace internal
}  // namespace quorvane::table
