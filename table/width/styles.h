// Colours and hyperlinks across the lines of one cell.
//
// A cell whose text is styled and broken over several lines must not lend its colour or link
// to the border and the cells drawn after each line. So at every line end the colour (SGR)
// and an open hyperlink (OSC 8) are closed, and at the start of the next line they are opened
// again as they were. Escape sequences measure 0 columns, so no width changes.
#ifndef QUORVANE_TABLE_WIDTH_STYLES_H_
#define QUORVANE_TABLE_WIDTH_STYLES_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::table::width {

// True when `lines` need `CloseStylesPerLine`: more than one line, and an escape in one.
bool NeedsStyleCarry(std::span<const std::string_view> lines);

// `lines` with the style open at the end of each line but the last closed there and opened
// again at the start of the following line. The last line is left as it is.
std::vector<std::string> CloseStylesPerLine(std::span<const std::string_view> lines);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_STYLES_H_
