/*
 * Copies text into quoted form one code point at a time: a printable one goes over as its source
 * bytes, and the rest become escapes. The size the decoder reports moves the walk on, so a broken
 * byte is shown alone and decoding resumes right after it. Nothing is kept between calls.
 */
#include "cmd/quoted.h"

#include "base/unicode.h"
#include "base/utf8.h"

namespace quorvane::cmd {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Fills from the highest digit with leading zeros: 0x85 in 4 digits shifts by 12, 8, 4, 0 and
// gives 0085.
void AppendHex(std::string& out, char32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    out += kHexDigits[(value >> shift) & 0xF];
  }
}

bool IsPrintable(char32_t rune) {
  if (rune == U' ') return true;
  switch (GeneralCategoryOf(rune)) {
    case MajorCategory::kLetter:
    case MajorCategory::kMark:
    case MajorCategory::kNumber:
    case MajorCategory::kPunctuation:
    case MajorCategory::kSymbol:
      return true;
    default:
      return false;
  }
}

void AppendEscapedRune(std::string& out, char32_t rune) {
  switch (rune) {
    case U'\a':
      out += "\\a";
      return;
    case U'\b':
      out += "\\b";
      return;
    case U'\f':
      out += "\\f";
      return;
    case U'\n':
      out += "\\n";
      return;
    case U'\r':
      out += "\\r";
      return;
    case U'\t':
      out += "\\t";
      return;
    case U'\v':
      out += "\\v";
      return;
    default:
      break;
  }
  if (rune < 0x20 || rune == 0x7F) {
    out += "\\x";
    AppendHex(out, rune, 2);
  } else if (rune < 0x10000) {
    out += "\\u";
    AppendHex(out, rune, 4);
  } else {
    out += "\\U";
    AppendHex(out, rune, 8);
  }
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (size_t pos = 0; pos < text.size();) {
    const auto [rune, size] = DecodeRune(text, pos);
    const std::string_view bytes = text.substr(pos, size);
    pos += size;
    // A real U+FFFD takes three bytes, so size 1 marks a failed decode.
    if (rune == kReplacementChar && size == 1) {
      // A byte that starts no valid sequence: show the byte itself, not U+FFFD.
      out += "\\x";
      AppendHex(out, static_cast<unsigned char>(bytes[0]), 2);
    } else if (rune == U'"' || rune == U'\\') {
      out += '\\';
      out += bytes;
    } else if (IsPrintable(rune)) {
      out += bytes;
    } else {
      AppendEscapedRune(out, rune);
    }
  }
  out += '"';
  return out;
}

}  // namespace quorvane::cmd
