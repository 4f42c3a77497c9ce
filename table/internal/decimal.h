// Decimal-point alignment: the fill that puts the points of a column's numbers in one display
// column. Internal to the table: the render pass and the stream apply it; its tests pin the
// rules on their own.
#ifndef QUORVANE_TABLE_INTERNAL_DECIMAL_H_
#define QUORVANE_TABLE_INTERNAL_DECIMAL_H_

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/config.h"
#include "table/internal/context.h"

namespace quorvane::table::internal {

// How a cell text sits around its point. A number is an optional sign ("+", "-", "−"),
// digits that may be grouped by ",", "'", "_", a space, a no-break or a thin space, and
// perhaps a "." with more digits; a number without a point has it after its last digit.
struct DecimalShape {
  bool number = false;
  int whole = 0;     // display width before the point
  int fraction = 0;  // display width from the point on (0 without a point)
};
DecimalShape ShapeOf(std::string_view text);

// Spaces to put before and after a cell's text.
struct DecimalPad {
  int left = 0;
  int right = 0;
  friend bool operator==(const DecimalPad&, const DecimalPad&) = default;
};

// For a column's cell texts, the fill of each that lines up the points of the numbers when
// the column is aligned right: every number becomes as wide as the widest whole part plus the
// widest fraction. Other texts get none (they align right).
std::vector<DecimalPad> DecimalPads(std::span<const std::string_view> texts);

// `text` with `pad`'s spaces around it.
std::string Padded(std::string_view text, DecimalPad pad);

// Pads, in the pass's prepared lines, the numbers of every column that some section aligns
// "decimal" (ctx.settings), over the lines of those sections together; so the widths measured
// next hold them. What it changed goes to ctx.decimalEdits.
void AlignDecimalColumns(renderContext& ctx);

// Takes the padding out again in a column narrower than `measured` says its widest line is
// (fitted or fixed): there the numbers align right. Call before the lines are wrapped to the
// narrowed widths.
void UnpadNarrowedColumns(renderContext& ctx, const std::function<int(int)>& measured);

// A streamed cell's fill: the point stays `fraction` columns from the right of the column's
// `room`, where `fraction` is set by the first number the column shows (it starts at -1). A
// number with a longer fraction, or too wide for the room, gets none: it aligns right.
DecimalPad StreamPad(const DecimalShape& shape, int room, int& fraction);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_DECIMAL_H_
