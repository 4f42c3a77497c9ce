#include "table/width/wrap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "base/unicode.h"
#include "base/utf8.h"
#include "table/width/width.h"

namespace quorvane::table::width {
namespace {

// Costs are summed in 64 bits and saturate, so a long text with a large limit cannot overflow
// and every position always has a usable break.
using Cost = int64_t;
constexpr Cost kUnreached = std::numeric_limits<Cost>::max();

Cost AddCost(Cost a, Cost b) { return b > 0 && a > kUnreached - b ? kUnreached : a + b; }

Cost Square(int64_t x) {
  constexpr int64_t kLargestSquareRoot = 3037000499;  // floor(sqrt(2^63 - 1))
  return x > kLargestSquareRoot || x < -kLargestSquareRoot ? kUnreached : x * x;
}

// The break table of minimum raggedness: words i..brk[i]-1 form the line starting at word i.
// `len` holds each word's width, measured once by the caller.
std::vector<size_t> BreakLines(const std::vector<int>& len, int spc, int lim, int pen) {
  const size_t n = len.size();
  std::vector<Cost> cost(n, kUnreached);
  std::vector<size_t> brk(n, 0);
  int64_t rest = -spc;                         // width of words i..n-1 joined, built from the end
  const bool monotone = spc >= 0 && pen >= 0;  // lines only get wider and dearer with j
  for (size_t i = n; i-- > 0;) {
    rest += static_cast<int64_t>(len[i]) + spc;
    if (rest <= lim) {
      cost[i] = 0;
      brk[i] = n;
      continue;
    }
    int64_t phrase = -spc;  // width of words i..j-1 joined
    for (size_t j = i + 1; j < n; ++j) {
      phrase += static_cast<int64_t>(len[j - 1]) + spc;
      int64_t free_columns = lim - phrase;
      // Past the limit each longer line costs at least its overshoot squared plus the
      // penalty, both growing with j; once that alone cannot beat the best, nothing later can.
      if (free_columns < 0 && monotone && AddCost(Square(free_columns), pen) >= cost[i]) {
        break;
      }
      Cost c = AddCost(Square(free_columns), cost[j]);
      if (phrase > lim) c = AddCost(c, pen);
      if (c < cost[i]) {
        cost[i] = c;
        brk[i] = j;
      }
    }
    // Only the last word, alone and wider than the limit, has no break to choose. It ends
    // the text on a line of its own whatever comes before, so its cost changes no choice.
    if (brk[i] == 0) {
      brk[i] = i + 1;
      cost[i] = 0;
    }
  }
  return brk;
}

std::vector<int> WordWidths(const std::vector<std::string>& words) {
  std::vector<int> len;
  len.reserve(words.size());
  for (const std::string& word : words) len.push_back(Width(word));
  return len;
}

// Wraps words already split from a text, raising the limit to the widest word first.
Wrapped WrapSplitWords(const std::vector<std::string>& words, int lim) {
  const std::vector<int> len = WordWidths(words);
  Wrapped out{{}, lim};
  for (int w : len) out.limit = std::max(out.limit, w);
  const std::vector<size_t> brk = BreakLines(len, kWordGap, out.limit, kOverflowPenalty);
  for (size_t i = 0; i < words.size(); i = brk[i]) {
    std::string& line = out.lines.emplace_back(words[i]);
    for (size_t k = i + 1; k < brk[i]; ++k) {
      line += ' ';
      line += words[k];
    }
  }
  return out;
}

// The longest prefix of the all-white-space `s` made of whole grapheme clusters whose widths
// add up to at most `lim`. Among White_Space characters only CR LF forms a cluster of more
// than one code point: the others are controls or stand-alone spaces, and none extends or
// joins its neighbour, so no segmentation tables are needed.
std::string_view SpacePrefixWithin(std::string_view s, int lim) {
  size_t end = 0;
  int used = 0;
  while (end < s.size()) {
    size_t size = static_cast<size_t>(DecodeRune(s, end).size);
    if (s.compare(end, 2, "\r\n") == 0) size = 2;
    used += Width(s.substr(end, size));
    if (used > lim) break;
    end += size;
  }
  return s.substr(0, end);
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view s) {
  std::vector<std::string> words;
  words.reserve(s.size() / 5);
  size_t start = std::string_view::npos;  // start of the word being read
  size_t pos = 0;
  while (pos < s.size()) {
    DecodedRune d = DecodeRune(s, pos);
    if (IsWhiteSpace(d.rune)) {
      if (start != std::string_view::npos) words.emplace_back(s.substr(start, pos - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = pos;
    }
    pos += static_cast<size_t>(d.size);
  }
  if (start != std::string_view::npos) words.emplace_back(s.substr(start));
  return words;
}

std::vector<std::vector<std::string>> WrapWords(const std::vector<std::string>& words, int spc,
                                                int lim, int pen) {
  std::vector<std::vector<std::string>> lines;
  const std::vector<size_t> brk = BreakLines(WordWidths(words), spc, lim, pen);
  for (size_t i = 0; i < words.size(); i = brk[i]) {
    lines.emplace_back(words.begin() + static_cast<std::ptrdiff_t>(i),
                       words.begin() + static_cast<std::ptrdiff_t>(brk[i]));
  }
  return lines;
}

Wrapped WrapString(std::string_view s, int lim) {
  if (s == " ") return {{" "}, lim};
  std::vector<std::string> words = SplitWords(s);
  if (words.empty()) return {{""}, lim};
  return WrapSplitWords(words, lim);
}

Wrapped WrapStringWithSpaces(std::string_view s, int lim) {
  if (s.empty()) return {{""}, lim};

  size_t first = std::string_view::npos;  // first byte of the first non-space character
  size_t last_end = 0;                    // one past the last non-space character
  for (size_t pos = 0; pos < s.size();) {
    DecodedRune d = DecodeRune(s, pos);
    pos += static_cast<size_t>(d.size);
    if (IsWhiteSpace(d.rune)) continue;
    if (first == std::string_view::npos) first = pos - static_cast<size_t>(d.size);
    last_end = pos;
  }

  if (first == std::string_view::npos) {
    int width = Width(s);
    if (width <= lim) return {{std::string(s)}, width};
    if (lim < 1) return {{""}, lim};
    return {{std::string(SpacePrefixWithin(s, lim))}, lim};
  }

  std::string_view lead = s.substr(0, first);
  std::string_view trail = s.substr(last_end);
  Wrapped out = WrapSplitWords(SplitWords(s.substr(first, last_end - first)), lim);
  for (std::string& line : out.lines) line.insert(0, lead);
  out.lines.back() += trail;
  return out;
}

}  // namespace quorvane::table::width
