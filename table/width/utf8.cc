/*
 * Converts between UTF-8 bytes and code points, one character at a time, keeping no state between
 * calls. Validation has no rules of its own: IsValidUtf8 advances by the sizes DecodeRune returns
 * and recognises its error result.
 */
#include "table/width/utf8.h"

namespace quorvane::table::width {

namespace {

// Size 1 makes a caller resume at the very next byte, so a cut sequence E4 B8 decodes as two
// replacement characters.
constexpr DecodedRune kInvalid{kReplacementChar, 1};

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

DecodedRune DecodeRune(std::string_view s, size_t pos) {
  // Size 0 occurs only here; a loop that advances by the size must stop at the end itself or it
  // would never finish.
  if (pos >= s.size()) return {kReplacementChar, 0};
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
  const size_t left = s.size() - pos;
  const unsigned char b0 = p[0];
  if (b0 < 0x80) return {b0, 1};
  if (b0 < 0xC2) return kInvalid;  // continuation byte, or the overlong leads C0 and C1
  if (b0 < 0xE0) {
    if (left < 2 || !IsContinuation(p[1])) return kInvalid;
    // C3 A9 gives 3 << 6 | 0x29, which is U+00E9.
    return {static_cast<char32_t>((b0 & 0x1F) << 6 | (p[1] & 0x3F)), 2};
  }
  if (b0 < 0xF0) {
    // The second byte's range excludes overlong forms (after E0) and surrogates (after ED).
    const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
    // The length test comes first so that p[1] is not read past the end.
    if (left < 2 || p[1] < lo || p[1] > hi) return kInvalid;
    if (left < 3 || !IsContinuation(p[2])) return kInvalid;
    return {static_cast<char32_t>((b0 & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), 3};
  }
  if (b0 < 0xF5) {
    // After F0 the second byte excludes overlong forms; after F4 values above U+10FFFF.
    const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
    if (left < 2 || p[1] < lo || p[1] > hi) return kInvalid;
    if (left < 3 || !IsContinuation(p[2])) return kInvalid;
    if (left < 4 || !IsContinuation(p[3])) return kInvalid;
    return {static_cast<char32_t>((b0 & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 |
                                  (p[3] & 0x3F)),
            4};
  }
  return kInvalid;
}

void AppendUtf8(std::string& out, char32_t rune) {
  // Surrogates and values above kMaxRune have no valid encoding, so they are replaced before a
  // length is chosen.
  if ((rune >= 0xD800 && rune <= 0xDFFF) || rune > kMaxRune) rune = kReplacementChar;
  if (rune < 0x80) {
    out.push_back(static_cast<char>(rune));
  } else if (rune < 0x800) {
    out.push_back(static_cast<char>(0xC0 | rune >> 6));
    out.push_back(static_cast<char>(0x80 | (rune & 0x3F)));
  } else if (rune < 0x10000) {
    // U+5E01 becomes E5 B8 81.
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
    // The size tells an error from a replacement character really present in the text, which takes
    // three bytes.
    if (d.rune == kReplacementChar && d.size == 1) return false;
    pos += static_cast<size_t>(d.size);
  }
  return true;
}

}  // namespace quorvane::table::width
