#include "table/width/clusters.h"

#include "base/internal/unicode_data.h"
#include "base/utf8.h"
#include "table/width/escape.h"
#include "table/width/grapheme.h"
#include "table/width/tab.h"
#include "table/width/width.h"

namespace quorvane::table::width {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool IsRegionalIndicator(char32_t r) { return r >= 0x1F1E6 && r <= 0x1F1FF; }

// A code point that measures 0 and attaches to the one before it: marks and format characters,
// not controls or line and paragraph separators.
bool Attaches(char32_t r) {
  if (r < 0xA0 || r == 0x2028 || r == 0x2029 || r > kMaxRune) return false;
  return (unicode_data::PropertiesOf(r) & unicode_data::kWidthClassMask) == 0;
}

// The cluster at `pos` under the per-code-point rule (see clusters.h).
size_t SimpleClusterSize(std::string_view s, size_t pos) {
  if (s.compare(pos, 2, "\r\n") == 0) return 2;
  const DecodedRune first = DecodeRune(s, pos);
  size_t end = pos + static_cast<size_t>(first.size);
  char32_t prev = first.rune;
  bool pairOpen = IsRegionalIndicator(first.rune);
  while (end < s.size()) {
    const DecodedRune d = DecodeRune(s, end);
    const bool joined = prev == kZeroWidthJoiner && d.rune >= 0xA0;
    const bool paired = pairOpen && IsRegionalIndicator(d.rune);
    if (!joined && !paired && !Attaches(d.rune)) break;
    pairOpen = false;
    prev = d.rune;
    end += static_cast<size_t>(d.size);
  }
  return end - pos;
}

// The columns of one cluster as the whole line's measure counts them: a lone control byte
// takes none here (Width's one-byte rule is for whole strings).
int ClusterWidth(std::string_view cluster) {
  if (cluster.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(cluster[0]);
    if (c == '\t') return TabWidth();
    return c >= 0x20 && c < 0x7F ? 1 : 0;
  }
  return Width(cluster);
}

// Calls `text(cluster)` for each cluster of `s` and `escape(sequence)` for each escape
// sequence, in order.
template <typename OnText, typename OnEscape>
void EachPiece(std::string_view s, OnText text, OnEscape escape) {
  static constexpr EscapePattern kPattern;
  for (size_t pos = 0; pos < s.size();) {
    if (s[pos] == '\x1b') {
      if (const size_t m = kPattern.MatchAt(s, pos)) {
        escape(s.substr(pos, m));
        pos += m;
        continue;
      }
    }
    const size_t size = ClusterSize(s, pos);
    text(s.substr(pos, size));
    pos += size;
  }
}

}  // namespace

size_t ClusterSize(std::string_view s, size_t pos) {
  if (pos >= s.size()) return 0;
  if (GraphemeModeActive()) return GraphemeClusterSize(s, pos);
  return SimpleClusterSize(s, pos);
}

int WidestCluster(std::string_view s) {
  int widest = 0;
  EachPiece(
      s, [&](std::string_view c) { widest = std::max(widest, ClusterWidth(c)); },
      [](std::string_view) {});
  return widest;
}

std::vector<std::string> BreakClusters(std::string_view line, int limit) {
  std::vector<std::string> pieces;
  std::string piece, pending;
  int used = 0;
  EachPiece(
      line,
      [&](std::string_view c) {
        const int w = ClusterWidth(c);
        if (used > 0 && used + w > limit) {
          pieces.push_back(std::move(piece));
          piece.clear();
          used = 0;
        }
        piece += pending;
        pending.clear();
        piece += c;
        used += w;
      },
      [&](std::string_view seq) { pending += seq; });
  piece += pending;
  pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace quorvane::table::width
