// `Width` for the short texts that table cells and border glyphs are made of, reached faster.
//
// Most of them are printable ASCII, whose width is exactly its byte count; a short non-ASCII
// text is measured afresh, which costs less than the shared cache's hashing and locking. The
// number is always the one `Width` gives.
#ifndef QUORVANE_TABLE_WIDTH_CELL_WIDTH_H_
#define QUORVANE_TABLE_WIDTH_CELL_WIDTH_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <string_view>

#include "base/internal/byte_scan.h"
#include "table/width/internal/measure_width.h"
#include "table/width/width.h"

namespace quorvane::table::width {

// Equal to `Width(s)`. Texts longer than a cell usually is, and single bytes (which follow
// `Width`'s one-byte rule), go through `Width` and its cache.
inline int CellWidth(std::string_view s) {
  if (IsPrintableAscii(s)) return static_cast<int>(s.size());
  if (s.size() < 2 || s.size() > 48) return Width(s);
  return internal::measureInMode(s);
}

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_CELL_WIDTH_H_
