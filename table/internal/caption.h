// Caption layout: the lines a caption adds above or below a drawn table.
#ifndef QUORVANE_TABLE_INTERNAL_CAPTION_H_
#define QUORVANE_TABLE_INTERNAL_CAPTION_H_

#include <string>
#include <string_view>

#include "table/table.h"

namespace quorvane::table::internal {

// True when `c` draws something: text and one of the six spots.
bool HasCaption(const Caption& c);
bool CaptionAbove(const Caption& c);

// The caption's lines, each ending in a line feed and exactly `drawnWidth` columns wide (the
// caption as a section of one cell: prepared as a cell is, drawn by the content-line drawer);
// none when the caption draws nothing or the table is 0 wide.
std::string CaptionLines(const Caption& c, int drawnWidth);

// The display width of the first line of `table`.
int DrawnWidth(std::string_view table);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_CAPTION_H_
