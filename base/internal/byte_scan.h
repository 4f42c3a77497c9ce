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

// Up to eight bytes of `p` (`n` from 1 to 8) in one word, by loads that may overlap: every
// byte of the word is one of the `n`, some twice. Enough for a test that asks whether any byte
// of a text is of some kind, not which or how many.
inline uint64_t LoadShort(const char* p, size_t n) {
  if (n >= 4) {
    uint32_t lo;
    uint32_t hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    return lo | static_cast<uint64_t>(hi) << 32;
  }
  if (n >= 2) {
    uint16_t lo;
    uint16_t hi;
    std::memcpy(&lo, p, 2);
    std::memcpy(&hi, p + n - 2, 2);
    const uint64_t half = lo | static_cast<uint64_t>(hi) << 16;
    return half | half << 32;
  }
  return kEveryByte * static_cast<unsigned char>(p[0]);
}

// True when `word_hit` flags a word of bytes of `s`. The test must be one on each byte alone
// (any byte of some kind): the last word overlaps the one before it, and a text shorter than
// a word is loaded with some of its bytes twice.
template <typename WordHit>
[[gnu::always_inline]] inline bool AnyByte(std::string_view s, WordHit word_hit) {
  const size_t n = s.size();
  if (n < 8) return n > 0 && word_hit(LoadShort(s.data(), n));
  uint64_t w;
  for (size_t i = 0; i + 8 < n; i += 8) {
    std::memcpy(&w, s.data() + i, 8);
    if (word_hit(w)) return true;
  }
  std::memcpy(&w, s.data() + n - 8, 8);
  return word_hit(w);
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
  return !internal::AnyByte(s, [](uint64_t w) { return !AllPrintableAscii(w); });
}

// True when `s` holds a byte below 0x20: a tab, a line feed or another control.
inline bool HasControlByte(std::string_view s) { return internal::AnyByte(s, AnyByteBelowSpace); }

// True when `s` holds two spaces in a row.
inline bool HasDoubleSpace(std::string_view s) {
  const size_t n = s.size();
  if (n < 8) {
    for (size_t i = 0; i + 1 < n; ++i) {
      if (s[i] == ' ' && s[i + 1] == ' ') return true;
    }
    return false;
  }
  // A byte of `w ^ spaces` is zero where `w` holds a space: each such byte gets its high bit,
  // without carries between bytes; a space with one above it is a pair.
  const auto pairIn = [](uint64_t w) {
    using internal::kEveryByte;
    const uint64_t t = w ^ (kEveryByte * ' ');
    const uint64_t low = kEveryByte * 0x7F;
    const uint64_t spaces = ~(((t & low) + low) | t) & internal::kHighBits;
    return (spaces & (spaces >> 8)) != 0;
  };
  // Words seven bytes apart overlap by one, so every pair of neighbours lies in one of them.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t i = 0;
  for (; i + 8 <= n; i += 7) {
    if (pairIn(internal::LoadLittleEndian64(p + i))) return true;
  }
  return i + 1 < n && pairIn(internal::LoadLittleEndian64(p + n - 8));
}

}  // namespace quorvane

#endif  // QUORVANE_BASE_INTERNAL_BYTE_SCAN_H_
