// The steps behind `Width`: one code point's width, a text measured from scratch, and the
// settings decided at start-up. Internal to the width library; the public inline `CellWidth`
// (table/width/cell_width.h) is built on them, so this header ships with the public ones.
#ifndef QUORVANE_TABLE_WIDTH_INTERNAL_MEASURE_WIDTH_H_
#define QUORVANE_TABLE_WIDTH_INTERNAL_MEASURE_WIDTH_H_

#include <string_view>

namespace quorvane::table::width::internal {

// The width of one code point: 0, 1, 2, or the tab width for a tab.
int codePointWidth(char32_t r, bool eastAsian, bool narrowBoxDrawing);

// U+2500..U+257F.
bool isBoxDrawingChar(char32_t r);

// The width of `s` measured from scratch (strip, decode, classify) by the per-code-point rule,
// without the cache or the one-byte rule. The hot loop of every width: it asks nothing about
// the mode, so callers that honour grapheme mode go through `measureInMode`.
int measureWidth(std::string_view s, bool eastAsian, bool narrowBoxDrawing);

// The width of `s` measured from scratch under this thread's mode (grapheme.h) and the
// start-up settings, without the cache or the one-byte rule.
int measureInMode(std::string_view s);

// The process-wide settings, decided before main runs and never changed afterwards, so they
// are read without a lock.
struct WidthSettings {
  bool eastAsian = false;         // ambiguous characters count 2
  bool narrowBoxDrawing = false;  // U+2500..U+257F count 1 even when eastAsian
};
const WidthSettings& widthSettings();

}  // namespace quorvane::table::width::internal

#endif  // QUORVANE_TABLE_WIDTH_INTERNAL_MEASURE_WIDTH_H_
