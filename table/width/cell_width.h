// `Width` for the short texts that table cells and border glyphs are made of, reached faster.
//
// Most of them are printable ASCII, whose width is exactly its byte count; a short non-ASCII
// text is measured afresh, which costs less than the shared cache's hashing and locking. The
// number is always the one `Width` gives.
#ifndef QUORVANE_TABLE_WIDTH_CELL_WIDTH_H_
#define QUORVANE_TABLE_WIDTH_CELL_WIDTH_H_

#include <cstdint>
#include <cstring>
#include <string_view>

#include "table/width/width.h"

namespace quorvane::table::width {

// True when every byte of `s` is printable ASCII (0x20 to 0x7E); tested eight bytes at a time.
inline bool IsPrintableAscii(std::string_view s) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, s.data() + i, 8);
    // A byte below 0x20 borrows into its high bit; one of 0x7F or more has or gets it.
    if (((x - kOnes * 0x20) & ~x & kHigh) | ((x | (x + kOnes)) & kHigh)) return false;
  }
  for (; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Equal to `Width(s)`. Texts longer than a cell usually is, and single bytes (which follow
// `Width`'s one-byte rule), go through `Width` and its cache.
inline int CellWidth(std::string_view s) {
  if (IsPrintableAscii(s)) return static_cast<int>(s.size());
  if (s.size() < 2 || s.size() > 48) return Width(s);
  const WidthSettings& ws = widthSettings();
  return measureWidth(s, ws.eastAsian, ws.narrowBoxDrawing);
}

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_CELL_WIDTH_H_
