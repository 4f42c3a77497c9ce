// UTF-8 decoding and encoding, for every library that walks text code point by code point.
//
// Invalid input never fails: each byte that does not start a well-formed sequence decodes as
// U+FFFD and advances by one byte, so a caller walking a string always makes progress and
// counts one replacement per offending byte.
#ifndef QUORVANE_BASE_UTF8_H_
#define QUORVANE_BASE_UTF8_H_

#include "base/cxx20.h"  // IWYU pragma: keep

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

// Decodes the code point that starts at `p` (before `end`). Overlong forms, surrogates, values
// above U+10FFFF, stray continuation bytes and truncated sequences yield {U+FFFD, 1}.
inline DecodedRune DecodeRuneAt(const unsigned char* p, const unsigned char* end);

// Decodes the code point that starts at byte `pos` of `s`, as DecodeRuneAt does; at or past the
// end of `s` yields {U+FFFD, 0}.
inline DecodedRune DecodeRune(std::string_view s, size_t pos);

// Decodes the last code point of `s`, for walks from the end. A trailing byte that does not end
// a well-formed sequence yields {U+FFFD, 1}, as DecodeRuneAt would for it; an empty `s` yields
// {U+FFFD, 0}.
DecodedRune DecodeLastRune(std::string_view s);

// Appends the UTF-8 encoding of `rune`; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t rune);

// True when `s` is entirely well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// Implementation details below.

// The one decoder of the project; display widths run through it for every non-ASCII code point,
// so it is shaped for speed. Well-formed sequences are the rule: the [[likely]] hints keep the
// checks as predicted branches rather than conditional moves, which would chain each step to the
// previous one's loads. A well-formed lead and continuation bytes can still spell an overlong
// form, a surrogate or a value above U+10FFFF; the range check of the value catches those.
inline DecodedRune DecodeRuneAt(const unsigned char* p, const unsigned char* end) {
  const unsigned b0 = p[0];
  if (b0 < 0x80) return {b0, 1};
  auto continuation = [](unsigned b) { return (b & 0xC0) == 0x80; };
  if (b0 >= 0xE0 && b0 < 0xF0) {
    if (end - p >= 3 && continuation(p[1]) && continuation(p[2])) [[likely]] {
      const char32_t r = (b0 & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      if (r >= 0x800 && (r < 0xD800 || r > 0xDFFF)) [[likely]] return {r, 3};
    }
  } else if (b0 >= 0xC2 && b0 < 0xE0) {
    if (end - p >= 2 && continuation(p[1])) [[likely]] {
      return {(b0 & 0x1F) << 6 | (p[1] & 0x3Fu), 2};
    }
  } else if (b0 >= 0xF0 && b0 < 0xF5) {
    if (end - p >= 4 && continuation(p[1]) && continuation(p[2]) && continuation(p[3]))
        [[likely]] {
      const char32_t r =
          (b0 & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
      if (r >= 0x10000 && r <= kMaxRune) [[likely]] return {r, 4};
    }
  }
  return {kReplacementChar, 1};
}

inline DecodedRune DecodeRune(std::string_view s, size_t pos) {
  if (pos >= s.size()) return {kReplacementChar, 0};
  const auto* begin = reinterpret_cast<const unsigned char*>(s.data());
  return DecodeRuneAt(begin + pos, begin + s.size());
}

}  // namespace quorvane

#endif  // QUORVANE_BASE_UTF8_H_
