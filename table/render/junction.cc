// Glyph choice for the ends and crossings of a border line.
#include "table/render/internal/junction.h"

namespace quorvane::table::render::internal {

// The kind is worked out once here, but ctx_ is kept as well because RightOfNothing reads the
// level and location again.
Junction::Junction(const Symbols& symbols, const Formatting& ctx)
    : symbols_(symbols), ctx_(ctx), kind_(KindOf(ctx)) {}

Junction::Kind Junction::KindOf(const Formatting& ctx) {
  const RowContext& row = ctx.Row;
  // A body line drawn first is the top line unless something is above it.
  bool top = (ctx.Level == LevelHeader && row.Location == kLocationFirst) ||
             (ctx.Level == LevelBody && row.Location == kLocationFirst && row.Previous.Empty());
  if (top) return Kind::kTop;
  // With a footer to follow, the last body line is a separator and gets the middle glyphs.
  bool bottom = (ctx.Level == LevelFooter && row.Location == kLocationEnd) ||
                (ctx.Level == LevelBody && row.Location == kLocationEnd && !ctx.HasFooter);
  return bottom ? Kind::kBottom : Kind::kSeparator;
}

std::string_view Junction::Pick(Glyph top, Glyph bottom, Glyph separator) const {
  switch (kind_) {
    case Kind::kTop:
      return (symbols_.*top)();
    case Kind::kBottom:
      return (symbols_.*bottom)();
    case Kind::kSeparator:
      break;
  }
  return (symbols_.*separator)();
}

std::string_view Junction::Left() const {
  return Pick(&Symbols::TopLeft, &Symbols::BottomLeft, &Symbols::MidLeft);
}

std::string_view Junction::Middle() const {
  return Pick(&Symbols::TopMid, &Symbols::BottomMid, &Symbols::Center);
}

std::string_view Junction::Right() const {
  return Pick(&Symbols::TopRight, &Symbols::BottomRight, &Symbols::MidRight);
}

// This does not go by kind_: a header line takes the top corner at any location, and a first body
// line takes it even when row.Previous has cells. Likewise a footer line takes the bottom corner
// at any location, and a last body line does so even with a footer.
std::string_view Junction::RightOfNothing() const {
  const RowContext& row = ctx_.Row;
  if (ctx_.Level == LevelHeader || (ctx_.Level == LevelBody && row.Location == kLocationFirst)) {
    return symbols_.TopRight();
  }
  if (ctx_.Level == LevelFooter || row.Location == kLocationEnd) return symbols_.BottomRight();
  return symbols_.MidRight();
}

// Top and bottom lines keep their corner whatever crossesFirst says; only a separator can give way
// to the column glyph.
std::string_view Junction::Left(bool crossesFirst) const {
  return kind_ == Kind::kSeparator && !crossesFirst ? symbols_.Column() : Left();
}

std::string_view Junction::Right(bool crossesLast) const {
  return kind_ == Kind::kSeparator && !crossesLast ? symbols_.Column() : Right();
}

std::string_view Junction::Crossing(bool up, bool down, bool left, bool right) const {
  // Masking comes before the empty test, so a top line whose only vertical arm was up yields an
  // empty view.
  if (kind_ == Kind::kTop) up = false;
  if (kind_ == Kind::kBottom) down = false;
  if (!up && !down) return {};
  // From here the arms decide and not the kind, so a separator line can also get a top glyph where
  // a merged cell lies above. With down and left only, the line ends here and turns down, which is
  // TopRight.
  if (!up)
    return left && right ? symbols_.TopMid()
           : left        ? symbols_.TopRight()
           : right       ? symbols_.TopLeft()
                         : symbols_.Column();
  if (!down)
    return left && right ? symbols_.BottomMid()
           : left        ? symbols_.BottomRight()
           : right       ? symbols_.BottomLeft()
                         : symbols_.Column();
  // Both vertical arms are present here; with left alone the line stops at this column, giving
  // MidRight.
  return left && right ? symbols_.Center()
         : left        ? symbols_.MidRight()
         : right       ? symbols_.MidLeft()
                       : symbols_.Column();
}

}  // namespace quorvane::table::render::internal
