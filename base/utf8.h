// UTF-8 decoding and encoding, for every library that walks text code point by code point.
//
// Invalid input never fails: each byte that does not start a well-formed sequence decodes as
// U+FFFD and advances by one byte, so a caller walking a string always makes progress and
// counts one replacement per offending byte.
#ifndef QUORVANE_BASE_UTF8_H_
#define QUORVANE_BASE_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

inline constexpr char32_t kReplacementChar = 0xFFFD;
inline constexpr char32_t kMaxRune = 0x10FFFF;

struct DecodedRune {
  char32_t rune;
  int size;  // bytes consumed, 1..4; 0 only at or past the end of the input
};

// Decodes the code point that starts at byte `pos` of `s`. Overlong forms, surrogates, values
// above U+10FFFF, stray continuation bytes and truncated sequences yield {U+FFFD, 1}.
// At or past the end of `s` yields {U+FFFD, 0}.
inline DecodedRune DecodeRune(std::string_view s, size_t pos);

// Appends the UTF-8 encoding of `rune`; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t rune);

// True when `s` is entirely well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// Implementation details below.

namespace utf8_internal {

inline constexpr DecodedRune kInvalid{kReplacementChar, 1};

inline bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace utf8_internal

inline DecodedRune DecodeRune(std::string_view s, size_t pos) {
  if (pos >= s.size()) return {kReplacementChar, 0};
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
  const size_t left = s.size() - pos;
  const unsigned char b0 = p[0];
  if (b0 < 0x80) return {b0, 1};
  if (b0 < 0xC2)
    return utf8_internal::kInvalid;  // continuation byte, or the overlong leads C0 and C1
  if (b0 < 0xE0) {
    if (left < 2 || !utf8_internal::IsContinuation(p[1])) return utf8_internal::kInvalid;
    return {static_cast<char32_t>((b0 & 0x1F) << 6 | (p[1] & 0x3F)), 2};
  }
  if (b0 < 0xF0) {
    // The second byte's range excludes overlong forms (after E0) and surrogates (after ED).
    const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
    if (left < 2 || p[1] < lo || p[1] > hi) return utf8_internal::kInvalid;
    if (left < 3 || !utf8_internal::IsContinuation(p[2])) return utf8_internal::kInvalid;
    return {static_cast<char32_t>((b0 & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), 3};
  }
  if (b0 < 0xF5) {
    // After F0 the second byte excludes overlong forms; after F4 values above U+10FFFF.
    const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
    if (left < 2 || p[1] < lo || p[1] > hi) return utf8_internal::kInvalid;
    if (left < 3 || !utf8_internal::IsContinuation(p[2])) return utf8_internal::kInvalid;
    if (left < 4 || !utf8_internal::IsContinuation(p[3])) return utf8_internal::kInvalid;
    return {static_cast<char32_t>((b0 & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 |
                                  (p[3] & 0x3F)),
            4};
  }
  return utf8_internal::kInvalid;
}

}  // namespace quorvane

#endif  // QUORVANE_BASE_UTF8_H_
