/*
 * Complements the inline forward decoder with decoding from the end, encoding and validation.
 * Decoding here goes through DecodeRune, so all of them agree on what is well formed.
 */
#include "base/utf8.h"

namespace quorvane {

DecodedRune DecodeLastRune(std::string_view s) {
  if (s.empty()) return {kReplacementChar, 0};
  // A sequence is at most four bytes: its lead is among the last four.
  size_t start = s.size() - 1;
  const size_t floor = s.size() >= 4 ? s.size() - 4 : 0;
  while (start > floor && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  const DecodedRune d = DecodeRune(s, start);
  // The sequence found must end exactly at the end of `s`. For "a" followed by 0x80, the walk
  // backs up to "a", whose size 1 falls short of 2, so the stray byte is reported alone.
  if (start + static_cast<size_t>(d.size) == s.size()) return d;
  return {kReplacementChar, 1};
}

void AppendUtf8(std::string& out, char32_t rune) {
  if ((rune >= 0xD800 && rune <= 0xDFFF) || rune > kMaxRune) rune = kReplacementChar;
  if (rune < 0x80) {
    out.push_back(static_cast<char>(rune));
  } else if (rune < 0x800) {
    // U+00E9 becomes 0xC3 0xA9: the top bits, 3, go in the lead and the low six, 0x29, in the
    // continuation.
    out.push_back(static_cast<char>(0xC0 | rune >> 6));
    out.push_back(static_cast<char>(0x80 | (rune & 0x3F)));
  } else if (rune < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | rune >> 12));
    out.push_back(static_cast<char>(0x80 | (rune >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (rune & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | rune >> 18));
    out.push_back(static_cast<char>(0x80 | (rune >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (rune >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (rune & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view s) {
  size_t pos = 0;
  while (pos < s.size()) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
      ++pos;
      continue;
    }
    const DecodedRune d = DecodeRune(s, pos);
    // The size tells an error from a genuine U+FFFD in the text, which decodes with size 3.
    if (d.rune == kReplacementChar && d.size == 1) return false;
    pos += static_cast<size_t>(d.size);
  }
  return true;
}

}  // namespace quorvane
