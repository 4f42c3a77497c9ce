// Display width: how many terminal columns a string occupies.
//
// Every width in the table engine comes from `Width`. East Asian wide characters take two
// columns, marks and format characters none, colour and hyperlink escape sequences none, a tab
// the tab width, and characters of ambiguous East Asian width one or two depending on the
// process-wide East Asian mode. Each code point is measured alone; grapheme clusters are not
// formed here. Results are kept in a process-wide cache keyed by the raw string.
#ifndef QUORVANE_TABLE_WIDTH_WIDTH_H_
#define QUORVANE_TABLE_WIDTH_WIDTH_H_

#include <string_view>

#include "table/width/east_asian.h"
#include "table/width/escape.h"

namespace quorvane::table::width {

// The number of columns `s` occupies (UTF-8, possibly invalid). Never fails; safe from any
// thread. A single ASCII byte counts 1 (a tab: the tab width) even when it is a control.
int Width(std::string_view s);

// The width of one code point: 0, 1, 2, or the tab width for a tab.
int codePointWidth(char32_t r, bool eastAsian, bool narrowBoxDrawing);

// U+2500..U+257F.
bool isBoxDrawingChar(char32_t r);

// The width of `s` measured from scratch (strip, decode, classify), without the cache or the
// one-byte rule.
int measureWidth(std::string_view s, bool eastAsian, bool narrowBoxDrawing);

// The process-wide settings, decided before main runs and never changed afterwards, so they
// are read without a lock.
struct WidthSettings {
  bool eastAsian = false;         // ambiguous characters count 2
  bool narrowBoxDrawing = false;  // U+2500..U+257F count 1 even when eastAsian
};
const WidthSettings& widthSettings();

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_WIDTH_H_
