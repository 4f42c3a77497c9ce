#include "table/internal/breaking.h"

#include "base/unicode.h"
#include "base/utf8.h"
#include "table/width/clusters.h"
#include "table/width/escape.h"
#include "table/width/grapheme.h"
#include "table/width/cell_width.h"
#include "table/width/width.h"
#include "table/width/wrap.h"

namespace quorvane::table::internal {

namespace {

constexpr std::string_view kBreakMark = "↩";

// The byte length of the unit at `pos`: a whole escape sequence (which a break never splits),
// else one code point, or in grapheme mode one cluster.
size_t CharSize(std::string_view text, size_t pos) {
  static constexpr width::EscapePattern kPattern;
  if (text[pos] == '\x1b') {
    if (const size_t m = kPattern.MatchAt(text, pos); m > 0) return m;
  }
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

std::vector<std::string> WrapFitting(std::string_view text, int limit, bool collapse) {
  // The runs of words that fit are wrapped as usual; a word too wide stands on lines of its own,
  // cut into pieces that fit, as a wrapped word too wide would stand on its own line.
  std::vector<std::string> lines;
  const auto wrapRun = [&](std::string_view run) {
    if (run.find_first_not_of(" \t") == std::string_view::npos && !lines.empty()) return;
    width::Wrapped w = collapse ? width::WrapString(run, limit)
                                : width::WrapStringWithSpaces(run, limit);
    for (std::string& l : w.lines) lines.push_back(std::move(l));
  };
  size_t runStart = 0;
  for (size_t pos = 0; pos < text.size();) {
    const DecodedRune d = DecodeRune(text, pos);
    if (IsWhiteSpace(d.rune)) {
      pos += static_cast<size_t>(d.size);
      continue;
    }
    size_t end = pos;
    while (end < text.size()) {
      const DecodedRune e = DecodeRune(text, end);
      if (IsWhiteSpace(e.rune)) break;
      end += static_cast<size_t>(e.size);
    }
    const std::string_view word = text.substr(pos, end - pos);
    if (limit > 0 && width::CellWidth(word) > limit) {
      if (pos > runStart) wrapRun(text.substr(runStart, pos - runStart));
      for (std::string& piece : width::BreakClusters(word, limit)) lines.push_back(std::move(piece));
      runStart = end;
    }
    pos = end;
  }
  if (runStart == 0) {
    wrapRun(text);
  } else if (runStart < text.size()) {
    wrapRun(text.substr(runStart));
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace quorvane::table::internal
