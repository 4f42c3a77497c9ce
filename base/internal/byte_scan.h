// Byte scans eight bytes at a time: the checks that decide whether a text needs more than its
// byte count (printable ASCII is as wide as it is long) or holds a control byte.
#ifndef QUORVANE_BASE_INTERNAL_BYTE_SCAN_H_
#define QUORVANE_BASE_INTERNAL_BYTE_SCAN_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvane {

namespace internal {

inline constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
inline constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// True when `word_hit` flags one of the whole 8-byte words of `s` or `byte_hit` one of the bytes
// left over.
template <typename WordHit, typename ByteHit>
bool AnyByte(std::string_view s, WordHit word_hit, ByteHit byte_hit) {
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (word_hit(w)) return true;
  }
  for (; i < s.size(); ++i) {
    if (byte_hit(static_cast<unsigned char>(s[i]))) return true;
  }
  return false;
}

// The eight bytes at `p` as one word, the first byte lowest, on any byte order: scans that
// relate neighbouring bytes shift toward the later byte by shifting left.
inline uint64_t LoadLittleEndian64(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) {
    w = (w >> 56) | (w >> 40 & 0xFF00) | (w >> 24 & 0xFF0000) | (w >> 8 & 0xFF000000) |
        (w << 8 & 0xFF00000000) | (w << 24 & 0xFF0000000000) | (w << 40 & 0xFF000000000000) |
        (w << 56);
  }
  return w;
}

}  // namespace internal

// True when all eight bytes of `w` are printable ASCII (0x20..0x7E). With every high bit clear
// no addition carries into the next byte: adding 0x60 sets a byte's high bit exactly when the
// byte is at least 0x20, adding 1 exactly when it is 0x7F.
inline bool AllPrintableAscii(uint64_t w) {
  using internal::kEveryByte;
  return ((w | ~(w + 0x60 * kEveryByte) | (w + kEveryByte)) & internal::kHighBits) == 0;
}

// True when one of the eight bytes of `w` is below 0x20: such a byte borrows into its high bit.
inline bool AnyByteBelowSpace(uint64_t w) {
  return ((w - internal::kEveryByte * 0x20) & ~w & internal::kHighBits) != 0;
}

// True when every byte of `s` is printable ASCII (0x20 to 0x7E).
inline bool IsPrintableAscii(std::string_view s) {
  return !internal::AnyByte(
      s, [](uint64_t w) { return !AllPrintableAscii(w); },
      [](unsigned char c) { return c < 0x20 || c > 0x7E; });
}

// True when `s` holds a byte below 0x20: a tab, a line feed or another control.
inline bool HasControlByte(std::string_view s) {
  return internal::AnyByte(s, AnyByteBelowSpace, [](unsigned char c) { return c < 0x20; });
}

}  // namespace quorvane

#endif  // QUORVANE_BASE_INTERNAL_BYTE_SCAN_H_
