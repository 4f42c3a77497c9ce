// Display width: how many terminal columns a string occupies.
//
// Every width in the table engine comes from `Width`. East Asian wide characters take two
// columns, marks and format characters none, colour and hyperlink escape sequences none, a tab
// the tab width, and characters of ambiguous East Asian width one or two depending on the
// process-wide East Asian mode. Each code point is measured alone, unless grapheme mode
// (grapheme.h) is on. Results are kept in a process-wide cache keyed by the raw string.
#ifndef QUORVANE_TABLE_WIDTH_WIDTH_H_
#define QUORVANE_TABLE_WIDTH_WIDTH_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <string_view>

namespace quorvane::table::width {

// The number of columns `s` occupies (UTF-8, possibly invalid). Never fails; safe from any
// thread. A single ASCII byte counts 1 (a tab: the tab width) even when it is a control.
// In grapheme mode the text is measured cluster by cluster (grapheme.h).
int Width(std::string_view s);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_WIDTH_H_
