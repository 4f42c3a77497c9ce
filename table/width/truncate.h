// Cutting text to a number of display columns, with escape sequences kept whole.
#ifndef QUORVANE_TABLE_WIDTH_TRUNCATE_H_
#define QUORVANE_TABLE_WIDTH_TRUNCATE_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <initializer_list>
#include <string>
#include <string_view>

namespace quorvane::table::width {

// `s` cut to at most `max_width` columns, `suffix` included.
//
// Colour (CSI) and hyperlink (OSC) sequences are copied whole and cost no columns; when any
// was copied, or the text was styled and cut inside a sequence, the reset sequence "\x1b[0m"
// closes the result. A wide character that does not fit whole is left out, so the result may
// be narrower than `max_width`; nothing pads it. The suffix marks a cut, but is also appended
// to a text that fits when there is room for both. A negative width gives "", and so does 0
// for a text of positive width.
std::string Truncate(std::string_view s, int max_width, std::string_view suffix = {});

// As above, with the suffix made of the given pieces joined.
std::string Truncate(std::string_view s, int max_width,
                     std::initializer_list<std::string_view> suffixes);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_TRUNCATE_H_
