// UTF-8 decoding and encoding for the width and wrapping code.
//
// Invalid input never fails: each byte that does not start a well-formed sequence decodes as
// U+FFFD and advances by one byte, so a caller walking a string always makes progress and
// counts one replacement per offending byte.
#ifndef QUORVANE_TABLE_WIDTH_UTF8_H_
#define QUORVANE_TABLE_WIDTH_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::table::width {

inline constexpr char32_t kReplacementChar = 0xFFFD;
inline constexpr char32_t kMaxRune = 0x10FFFF;

struct DecodedRune {
  char32_t rune;
  int size;  // bytes consumed, 1..4; 0 only at or past the end of the input
};

// Decodes the code point that starts at byte `pos` of `s`. Overlong forms, surrogates, values
// above U+10FFFF, stray continuation bytes and truncated sequences yield {U+FFFD, 1}.
// At or past the end of `s` yields {U+FFFD, 0}.
DecodedRune DecodeRune(std::string_view s, size_t pos);

// Appends the UTF-8 encoding of `rune`; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t rune);

// True when `s` is entirely well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_UTF8_H_
