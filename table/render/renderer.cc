// The names of line places and the dispatch of a content line to its section's operation.
#include "table/render/renderer.h"

namespace quorvane::table::render {

// The kRow case leaves the switch instead of returning, so the last line serves both it and a
// value outside the enumerators: either way the trace says "row".
std::string_view NameOf(Position p) {
  switch (p) {
    case Position::kHeader:
      return "header";
    case Position::kFooter:
      return "footer";
    case Position::kRow:
      break;
  }
  return "row";
}

std::string_view NameOf(Location l) {
  switch (l) {
    case Location::kFirst:
      return "first";
    case Location::kEnd:
      return "end";
    case Location::kMiddle:
      break;
  }
  return "middle";
}

// Matching is exact and case-sensitive, so "Left" gives kUnset. "decimal" shares kRight, hence
// NameOf(TextAlignOf("decimal")) is "right": the distinction is lost here and code that needs it
// must keep the text.
TextAlign TextAlignOf(std::string_view align) {
  if (align == kAlignLeft) return TextAlign::kLeft;
  if (align == kAlignRight || align == kAlignDecimal) return TextAlign::kRight;
  if (align == kAlignCenter) return TextAlign::kCenter;
  if (align == kAlignNone) return TextAlign::kNone;
  return TextAlign::kUnset;
}

std::string_view NameOf(TextAlign a) {
  switch (a) {
    case TextAlign::kLeft:
      return kAlignLeft;
    case TextAlign::kRight:
      return kAlignRight;
    case TextAlign::kCenter:
      return kAlignCenter;
    case TextAlign::kNone:
      return kAlignNone;
    case TextAlign::kUnset:
      break;
  }
  return kAlignDefault;
}

// Makes one virtual call per line. A position other than header or footer, even one outside the
// enumerators, ends at Row.
void DrawContent(Renderer& r, const Formatting& ctx) {
  switch (ctx.Row.Position) {
    case Position::kHeader:
      r.Header(ctx);
      return;
    case Position::kFooter:
      r.Footer(ctx);
      return;
    case Position::kRow:
      break;
  }
  r.Row(ctx);
}

}  // namespace quorvane::table::render
