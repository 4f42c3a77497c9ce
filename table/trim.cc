#include "table/internal/trim.h"

#include "base/unicode.h"
#include "base/utf8.h"

namespace quorvane::table::internal {

namespace {

struct Trimmable {
  bool space;
  bool tab;
  bool operator()(char32_t r) const {
    if (r == '\t') return tab;
    return space && IsWhiteSpace(r);
  }
};

// The last character of a non-empty `s`: its first byte offset and code point. A trailing byte
// that does not end a well-formed sequence counts as one invalid character.
std::pair<size_t, char32_t> LastRune(std::string_view s) {
  size_t start = s.size() - 1;
  const size_t floor = s.size() >= 4 ? s.size() - 4 : 0;
  while (start > floor && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  const auto [r, size] = DecodeRune(s, start);
  if (start + size == s.size()) return {start, r};
  return {s.size() - 1, kReplacementChar};
}

}  // namespace

std::string_view TrimCell(std::string_view text, bool space, bool tab) {
  if (!space && !tab) return text;
  const Trimmable trimmable{space, tab};
  while (!text.empty()) {
    const auto [r, size] = DecodeRune(text, 0);
    if (!trimmable(r)) break;
    text.remove_prefix(size);
  }
  while (!text.empty()) {
    const auto [start, r] = LastRune(text);
    if (!trimmable(r)) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

}  // namespace quorvane::table::internal
