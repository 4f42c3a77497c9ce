#include "table/internal/breaking.h"

#include "base/utf8.h"
#include "table/width/clusters.h"
#include "table/width/grapheme.h"
#include "table/width/width.h"

namespace quorvane::table::internal {

namespace {

constexpr std::string_view kBreakMark = "↩";

// The byte length of the character at `pos`: one code point, or in grapheme mode one cluster.
size_t CharSize(std::string_view text, size_t pos) {
  return width::GraphemeModeActive() ? width::ClusterSize(text, pos)
                                     : static_cast<size_t>(DecodeRune(text, pos).size);
}

// Byte length of the first `count` characters of `text`.
size_t PrefixBytes(std::string_view text, int count) {
  size_t pos = 0;
  for (int i = 0; i < count && pos < text.size(); ++i) pos += CharSize(text, pos);
  return pos;
}

}  // namespace

int BreakPoint(std::string_view text, int limit) {
  if (limit < 1 || text.empty()) return 0;
  int count = 0, sum = 0;
  for (size_t pos = 0; pos < text.size(); ++count) {
    const size_t size = CharSize(text, pos);
    sum += width::Width(text.substr(pos, size));
    if (sum > limit) return count == 0 ? 1 : count;
    pos += size;
  }
  return count;
}

std::vector<std::string> BreakLine(std::string_view line, int limit) {
  int avail = limit - width::Width(kBreakMark);
  if (avail < 0) avail = 0;
  std::vector<std::string> pieces;
  std::string_view rest = line;
  while (width::Width(rest) > limit) {
    const int k = avail == 0 ? 1 : BreakPoint(rest, avail);
    const size_t bytes = PrefixBytes(rest, k);
    std::string piece(rest.substr(0, bytes));
    piece += kBreakMark;
    pieces.push_back(std::move(piece));
    rest.remove_prefix(bytes);
  }
  if (width::Width(rest) > 0) pieces.emplace_back(rest);
  return pieces;
}

}  // namespace quorvane::table::internal
