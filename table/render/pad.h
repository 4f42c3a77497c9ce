// Padding a string to a display width with a fill string, for the caption's lines (the renderer
// pads its cells as it draws them). The fill is repeated once per missing column, whatever its
// own width.
#ifndef QUORVANE_TABLE_RENDER_PAD_H_
#define QUORVANE_TABLE_RENDER_PAD_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <string>
#include <string_view>

namespace quorvane::table::render {

// s followed by the fill repeated (width - width of s) times; s unchanged when that is below 1.
std::string PadRight(std::string_view s, std::string_view fill, int width);

// The same with the fill in front of s.
std::string PadLeft(std::string_view s, std::string_view fill, int width);

// The fill around s, the larger half on the left.
std::string PadCenter(std::string_view s, std::string_view fill, int width);

// s cut to `width` when wider (no suffix); otherwise padded on the side that `align` names:
// PadLeft for "right", PadCenter for "center", PadRight for anything else.
std::string Pad(std::string_view s, std::string_view fill, int width, std::string_view align);

}  // namespace quorvane::table::render

#endif  // QUORVANE_TABLE_RENDER_PAD_H_
