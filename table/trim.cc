/*
 * Trims white space from both ends of a cell's text by narrowing the view, so no bytes are copied.
 */
#include "table/internal/trim.h"

#include "base/unicode.h"
#include "base/utf8.h"

namespace quorvane::table::internal {

namespace {

struct Trimmable {
  bool space;
  bool tab;
  bool operator()(char32_t r) const {
    // Tested first because a tab is white space too: with only `space` set it must stay, and it
    // stops the trimming there.
    if (r == '\t') return tab;
    return space && IsWhiteSpace(r);
  }
};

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
    const auto [r, size] = DecodeLastRune(text);
    if (!trimmable(r)) break;
    text.remove_suffix(static_cast<size_t>(size));
  }
  return text;
}

}  // namespace quorvane::table::internal
