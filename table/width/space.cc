#include "table/width/space.h"

#include <cstddef>

#include "table/width/utf8.h"

namespace quorvane::table::width {
namespace {

// The White_Space property (25 code points, stable since Unicode 6.3).
bool IsSpaceRune(char32_t r) {
  switch (r) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return r >= 0x2000 && r <= 0x200A;
  }
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    DecodedRune d = DecodeRune(s, begin);
    if (!IsSpaceRune(d.rune)) break;
    begin += d.size;
  }
  s.remove_prefix(begin);
  // Walk forward remembering where the last non-space code point ends, since UTF-8 is
  // awkward to decode backwards.
  size_t end = 0;
  for (size_t pos = 0; pos < s.size();) {
    DecodedRune d = DecodeRune(s, pos);
    pos += d.size;
    if (!IsSpaceRune(d.rune)) end = pos;
  }
  return s.substr(0, end);
}

}  // namespace quorvane::table::width
