#include "table/width/space.h"

#include <cstddef>

#include "base/unicode.h"
#include "base/utf8.h"

namespace quorvane::table::width {

std::string_view TrimWhiteSpace(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    DecodedRune d = DecodeRune(s, begin);
    if (!IsWhiteSpace(d.rune)) break;
    begin += d.size;
  }
  s.remove_prefix(begin);
  // Walk forward remembering where the last non-space code point ends, since UTF-8 is
  // awkward to decode backwards.
  size_t end = 0;
  for (size_t pos = 0; pos < s.size();) {
    DecodedRune d = DecodeRune(s, pos);
    pos += d.size;
    if (!IsWhiteSpace(d.rune)) end = pos;
  }
  return s.substr(0, end);
}

}  // namespace quorvane::table::width
