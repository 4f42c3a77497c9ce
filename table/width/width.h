// Display width: how many terminal columns a string occupies.
//
// Every width in the table engine comes from `Width`. East Asian wide characters take two
// columns, marks and format characters none, colour and hyperlink escape sequences none, a tab
// the tab width, and characters of ambiguous East Asian width one or two depending on the
// process-wide East Asian mode. Each code point is measured alone; grapheme clusters are not
// formed here. Results are kept in a process-wide cache keyed by the raw string.
#ifndef QUORVANE_TABLE_WIDTH_WIDTH_H_
#define QUORVANE_TABLE_WIDTH_WIDTH_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "table/width/east_asian.h"
#include "table/width/escape.h"
#include "table/width/lru.h"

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

// The measurement cache's key: the mode at the time of measuring and the unstripped string.
// `hash` is derived from the other two and computed once per measurement, since a miss looks
// the key up, inserts it and later evicts it.
struct cacheKey {
  bool eastAsian = false;
  std::string str;
  size_t hash = 0;
  friend bool operator==(const cacheKey& a, const cacheKey& b) {
    return a.eastAsian == b.eastAsian && a.str == b.str;
  }
};

// Lets the cache look a string up without copying it into a key.
struct cacheKeyView {
  bool eastAsian = false;
  std::string_view str;
  size_t hash = 0;
};

// The value for `hash` in both key forms.
inline size_t cacheKeyHashOf(bool eastAsian, std::string_view str) {
  return std::hash<std::string_view>{}(str) ^ static_cast<size_t>(eastAsian);
}

struct cacheKeyHash {
  using is_transparent = void;
  size_t operator()(const cacheKeyView& k) const { return k.hash; }
  size_t operator()(const cacheKey& k) const { return k.hash; }
};

struct cacheKeyEq {
  using is_transparent = void;
  static cacheKeyView View(const cacheKey& k) { return {k.eastAsian, k.str, k.hash}; }
  static cacheKeyView View(const cacheKeyView& k) { return k; }
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return View(a).eastAsian == View(b).eastAsian && View(a).str == View(b).str;
  }
};

using WidthCache = LRU<cacheKey, int, cacheKeyHash, cacheKeyEq>;

inline constexpr int kWidthCacheSize = 8192;

// The process-wide measurement cache.
WidthCache& widthCache();

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_WIDTH_H_
