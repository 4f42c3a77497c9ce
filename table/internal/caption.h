// Caption layout: the lines a caption adds above or below a drawn table.
#ifndef QUORVANE_TABLE_INTERNAL_CAPTION_H_
#define QUORVANE_TABLE_INTERNAL_CAPTION_H_

#include <string>
#include <string_view>

#include "table/table.h"

namespace quorvane::table::internal {

// True when `c` draws something: text and a spot from 1 to 6.
bool HasCaption(const Caption& c);
bool CaptionAbove(const Caption& c);

// The caption's lines, each ending in a line feed and exactly `drawnWidth` columns wide; none
// when the caption draws nothing or the table is 0 wide.
std::string CaptionLines(const Caption& c, int drawnWidth);

// The display width of the first line of `table`.
int DrawnWidth(std::string_view table);

// A drawn table with its caption above or below it.
std::string WithCaptionLines(const Caption& c, std::string_view table);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_CAPTION_H_
