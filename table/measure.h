// Byte scans of cell text that preparation and the width pass need.
#ifndef QUORVANE_TABLE_MEASURE_H_
#define QUORVANE_TABLE_MEASURE_H_

#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvane::table {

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
