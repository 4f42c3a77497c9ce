// `Width` for the short texts that table cells and border glyphs are made of, reached faster,
// and the byte scans that decide which texts need more than their byte count.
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

namespace internal {

// True when `word_hit` flags one of the whole 8-byte words of `s` or `byte_hit` one of the bytes
// left over: a byte scan eight bytes at a time.
template <typename WordHit, typename ByteHit>
bool AnyByte(std::string_view s, WordHit word_hit, ByteHit byte_hit) {
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, s.data() + i, 8);
    if (word_hit(x)) return true;
  }
  for (; i < s.size(); ++i) {
    if (byte_hit(static_cast<unsigned char>(s[i]))) return true;
  }
  return false;
}

inline constexpr uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr uint64_t kHigh = 0x8080808080808080ULL;

// A byte below 0x20 borrows into its high bit.
inline bool HasByteBelowSpace(uint64_t x) { return (x - kOnes * 0x20) & ~x & kHigh; }

}  // namespace internal

// True when every byte of `s` is printable ASCII (0x20 to 0x7E).
inline bool IsPrintableAscii(std::string_view s) {
  return !internal::AnyByte(
      s,
      [](uint64_t x) {
        // Below 0x20, or 0x7F and above (it has its high bit or gets it from adding 1).
        return internal::HasByteBelowSpace(x) || ((x | (x + internal::kOnes)) & internal::kHigh);
      },
      [](unsigned char c) { return c < 0x20 || c > 0x7E; });
}

// True when `s` holds a byte below 0x20: a tab, a line feed or another control.
inline bool HasControlByte(std::string_view s) {
  return internal::AnyByte(s, internal::HasByteBelowSpace,
                           [](unsigned char c) { return c < 0x20; });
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
