// Display widths of cell text as preparation and the width pass need them.
#ifndef QUORVANE_TABLE_MEASURE_H_
#define QUORVANE_TABLE_MEASURE_H_

#include <cstdint>
#include <cstring>
#include <string_view>

#include "table/width/width.h"

namespace quorvane::table {

// True when every byte of `s` is printable ASCII (0x20 to 0x7E), whose width is its length;
// tested eight bytes at a time.
inline bool IsPlainAscii(std::string_view s) {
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

// `Width(s)`, reached faster for the short cells a table is made of: printable ASCII is its
// byte count, and a short non-ASCII text is measured afresh, which costs less than the shared
// cache's hashing and locking and gives the same number.
inline int TextWidth(std::string_view s) {
  if (IsPlainAscii(s)) return static_cast<int>(s.size());
  if (s.size() < 2 || s.size() > 48) return width::Width(s);
  const width::WidthSettings& ws = width::widthSettings();
  return width::measureWidth(s, ws.eastAsian, ws.narrowBoxDrawing);
}

// True when `s` holds a byte below 0x20 (a tab, a line feed or another control), tested eight
// bytes at a time.
inline bool HasControlByte(std::string_view s) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, s.data() + i, 8);
    if ((x - kOnes * 0x20) & ~x & kHigh) return true;
  }
  for (; i < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) < 0x20) return true;
  }
  return false;
}

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_MEASURE_H_
