// Grapheme width mode: measuring text cluster by cluster, as terminals that segment grapheme
// clusters draw it. Off by default; the per-code-point rule of width.h stays the default.
//
// In grapheme mode a string is cut into extended grapheme clusters (Unicode's segmentation
// rules) and each cluster is measured on its own: an emoji presentation sequence, an emoji
// ZWJ sequence, a flag (two regional indicators) and a keycap sequence take 2 columns; an emoji
// followed by U+FE0F takes 2 and by U+FE0E takes 1; any other cluster takes the width of its
// first code point. Wrapping and truncation then cut only between clusters.
//
// The mode is on for a thread while the process-wide switch is on or while a
// `ScopedGraphemeMode` is alive on that thread (a table rendered with `WithGraphemeWidth`).
#ifndef QUORVANE_TABLE_WIDTH_GRAPHEME_H_
#define QUORVANE_TABLE_WIDTH_GRAPHEME_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstddef>
#include <string_view>

namespace quorvane::table::width {

// The process-wide switch. Set it before measuring starts: texts measured earlier may still
// be answered from the width cache under the old rule.
void SetGraphemeMode(bool on);
bool GraphemeMode();

// Grapheme mode for the current thread while the object lives (`on` false changes nothing).
class ScopedGraphemeMode {
 public:
  explicit ScopedGraphemeMode(bool on);
  ~ScopedGraphemeMode();
  ScopedGraphemeMode(const ScopedGraphemeMode&) = delete;
  ScopedGraphemeMode& operator=(const ScopedGraphemeMode&) = delete;

 private:
  bool on_;
};

// True when measuring on this thread follows grapheme clusters.
bool GraphemeModeActive();

// The byte length of the extended grapheme cluster that starts at `pos` (0 at the end).
size_t GraphemeClusterSize(std::string_view s, size_t pos);

// The columns of `s` measured cluster by cluster (escape sequences measure 0).
int GraphemeWidth(std::string_view s, bool eastAsian, bool narrowBoxDrawing);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_GRAPHEME_H_
