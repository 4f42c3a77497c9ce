// Hard breaking of over-wide lines at character boundaries, marking each cut with "↩".
#ifndef QUORVANE_TABLE_INTERNAL_BREAKING_H_
#define QUORVANE_TABLE_INTERNAL_BREAKING_H_

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::table::internal {

// How many leading characters of `text` fit in `limit` display columns; at least 1 for a
// non-empty text so that a single over-wide character still makes progress; 0 when `limit` < 1
// or `text` is empty.
int BreakPoint(std::string_view text, int limit);

// `line` cut into pieces no wider than `limit`, every piece but the last ending in "↩".
// A line of width 0 gives no pieces.
std::vector<std::string> BreakLine(std::string_view line, int limit);

// `text` word-wrapped to `limit` columns, where only a word wider than `limit` is broken (between
// grapheme clusters, unmarked, never inside an escape sequence) onto lines of its own: the wrap
// for a column that cannot widen. `collapse`: white space runs become one blank (width::WrapString); otherwise
// leading and trailing blanks stay (width::WrapStringWithSpaces).
std::vector<std::string> WrapFitting(std::string_view text, int limit, bool collapse);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_BREAKING_H_
