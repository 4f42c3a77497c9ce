// Junction: picks the end and crossing glyphs of one border line from where the line stands in
// the table and, around merged cells, from which of its four arms a crossing has. Built for
// each border line.
#ifndef QUORVANE_TABLE_RENDER_INTERNAL_JUNCTION_H_
#define QUORVANE_TABLE_RENDER_INTERNAL_JUNCTION_H_

#include <string_view>

#include "table/render/renderer.h"
#include "table/render/symbols.h"

namespace quorvane::table::render::internal {

class Junction {
 public:
  // Both references must outlive the Junction.
  Junction(const Symbols& symbols, const Formatting& ctx);

  // Left end of the line.
  std::string_view Left() const;
  // Crossing between two visible columns.
  std::string_view Middle() const;
  // Right end of a line with at least one visible column.
  std::string_view Right() const;
  // Right end of a line without columns, which follows its own rule.
  std::string_view RightOfNothing() const;

  // Around merged cells. The ends of a line whose first (last) column the line does not cross,
  // a vertical span going on through it: the border goes straight on there.
  std::string_view Left(bool crossesFirst) const;
  std::string_view Right(bool crossesLast) const;
  // The crossing with the arms it has: up and down where a column separator meets the line
  // from above or below, left and right where the line goes on at either side. Top lines have
  // no arm up and bottom lines none down. Empty when the crossing has no vertical arm: the
  // caller draws the line's own horizontal glyph, or blanks, there.
  std::string_view Crossing(bool up, bool down, bool left, bool right) const;

 private:
  enum class Kind { kTop, kSeparator, kBottom };
  static Kind KindOf(const Formatting& ctx);
  // Asks the style only for the glyph of this line's kind.
  using Glyph = std::string_view (Symbols::*)() const;
  std::string_view Pick(Glyph top, Glyph bottom, Glyph separator) const;

  const Symbols& symbols_;
  const Formatting& ctx_;
  Kind kind_;
};

}  // namespace quorvane::table::render::internal

#endif  // QUORVANE_TABLE_RENDER_INTERNAL_JUNCTION_H_
