// Trimming of cell text by the table's trimming switches.
#ifndef QUORVANE_TABLE_INTERNAL_TRIM_H_
#define QUORVANE_TABLE_INTERNAL_TRIM_H_

#include <string_view>

namespace quorvane::table::internal {

// `text` without leading and trailing white space as the switches ask: with both, every Unicode
// White_Space character; with `space` only, white space other than the tab (a tab stops the
// trimming at its end); with `tab` only, tabs. Only the two ends of the whole text are touched.
std::string_view TrimCell(std::string_view text, bool space, bool tab);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_TRIM_H_
