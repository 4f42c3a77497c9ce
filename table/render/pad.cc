// Padding helpers.
#include "table/render/pad.h"

#include "table/render/internal/measure.h"
#include "table/render/values.h"

namespace quorvane::table::render {

using internal::AppendRepeated;
using internal::CutToWidth;

// The gap counts repeats of fill, so the result comes to width only when fill is one column wide.
// Text already that wide is returned whole.
std::string PadRight(std::string_view s, std::string_view fill, int width) {
  int gap = width - width::CellWidth(s);
  std::string out(s);
  if (gap >= 1) AppendRepeated(out, fill, gap);
  return out;
}

std::string PadLeft(std::string_view s, std::string_view fill, int width) {
  int gap = width - width::CellWidth(s);
  if (gap < 1) return std::string(s);
  std::string out;
  AppendRepeated(out, fill, gap);
  out += s;
  return out;
}

std::string PadCenter(std::string_view s, std::string_view fill, int width) {
  int gap = width - width::CellWidth(s);
  if (gap < 1) return std::string(s);
  // Rounding up puts the odd blank on the left: a gap of 5 gives 3 before the text and 2 after.
  int left = (gap + 1) / 2;
  std::string out;
  AppendRepeated(out, fill, left);
  out += s;
  AppendRepeated(out, fill, gap - left);
  return out;
}

// Text that is cut is returned without filling, so it can fall short of width when a two-column
// character did not fit; Borderless::drawLine cuts first and then pads for that reason.
std::string Pad(std::string_view s, std::string_view fill, int width, std::string_view align) {
  if (width < width::CellWidth(s)) return CutToWidth(s, width);
  if (align == kAlignRight) return PadLeft(s, fill, width);
  if (align == kAlignCenter) return PadCenter(s, fill, width);
  return PadRight(s, fill, width);
}

}  // namespace quorvane::table::render
