// The preparation of a cell's text into lines, for a section of one cell outside the table's
// columns (the caption): the steps every cell goes through, in one call.
#ifndef QUORVANE_TABLE_INTERNAL_PREPARE_TEXT_H_
#define QUORVANE_TABLE_INTERNAL_PREPARE_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::table::internal {

// `text` as the lines of a cell `limit` columns wide (at least 1) that cannot widen: tabs
// expanded, a new paragraph at each line feed, words wrapped at blanks with runs of blanks
// collapsed, a word wider than `limit` broken between grapheme clusters (never inside an escape
// sequence), and a colour or link open at a line's end closed there and opened again on the
// next line. No text is lost.
std::vector<std::string> PrepareWrapped(std::string_view text, int limit);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_PREPARE_TEXT_H_
