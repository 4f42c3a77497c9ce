// The process-wide cache behind `Width`: its key types and the cache itself. Internal to the
// width library; the tests look into it.
#ifndef QUORVANE_TABLE_WIDTH_INTERNAL_WIDTH_CACHE_H_
#define QUORVANE_TABLE_WIDTH_INTERNAL_WIDTH_CACHE_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "table/width/internal/lru.h"

namespace quorvane::table::width::internal {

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

}  // namespace quorvane::table::width::internal

#endif  // QUORVANE_TABLE_WIDTH_INTERNAL_WIDTH_CACHE_H_
