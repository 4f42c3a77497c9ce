#include "table/title.h"

#include <vector>

#include "base/unicode.h"
#include "base/utf8.h"
#include "table/width/escape.h"

namespace quorvane::table {

namespace {

enum class CharClass { kLower, kUpper, kDigit, kOther };

CharClass Classify(char32_t r) {
  if (IsLowercaseLetter(r)) return CharClass::kLower;
  if (IsUppercaseLetter(r)) return CharClass::kUpper;
  // Below U+0100 only the ASCII digits count; elsewhere any decimal digit.
  if (r < 0x100 ? (r >= '0' && r <= '9') : IsDecimalDigit(r)) return CharClass::kDigit;
  return CharClass::kOther;
}

struct Group {
  std::u32string runes;
  CharClass cls;
};

bool Droppable(const std::u32string& g) {
  if (g.empty() || g == U"_") return true;
  for (char32_t r : g) {
    if (!IsWhiteSpace(r)) return false;
  }
  return true;
}

std::string Encode(const std::u32string& runes) {
  std::string out;
  out.reserve(runes.size());
  for (char32_t r : runes) AppendUtf8(out, r);
  return out;
}

}  // namespace

std::vector<std::string> SplitCamelCase(std::string_view text) {
  if (!IsValidUtf8(text)) return {std::string(text)};

  std::vector<Group> groups;
  for (size_t pos = 0; pos < text.size();) {
    const auto [r, size] = DecodeRune(text, pos);
    pos += size;
    const CharClass cls = Classify(r);
    if (groups.empty() || groups.back().cls != cls) groups.push_back({{}, cls});
    groups.back().runes.push_back(r);
  }

  // An upper-case run followed by lower case gives its last letter to the lower-case word.
  for (size_t i = 0; i + 1 < groups.size(); ++i) {
    std::u32string& left = groups[i].runes;
    std::u32string& right = groups[i + 1].runes;
    if (!left.empty() && !right.empty() && IsUppercaseLetter(left.front()) &&
        IsLowercaseLetter(right.front())) {
      right.insert(right.begin(), left.back());
      left.pop_back();
    }
  }

  std::vector<std::string> words;
  for (const Group& g : groups) {
    if (!Droppable(g.runes)) words.push_back(Encode(g.runes));
  }
  return words;
}

std::string Title(std::string_view text) {
  std::u32string runes;
  runes.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const auto [r, size] = DecodeRune(text, pos);
    pos += size;
    runes.push_back(r);
  }

  auto blank_or_digit = [](char32_t r) { return r == ' ' || (r >= '0' && r <= '9'); };
  for (size_t i = 0; i < runes.size(); ++i) {
    if (runes[i] == '_') {
      runes[i] = ' ';
    } else if (runes[i] == '.') {
      // The neighbour on the left has already been rewritten.
      const bool joins_left = i > 0 && !blank_or_digit(runes[i - 1]);
      const bool joins_right = i + 1 < runes.size() && !blank_or_digit(runes[i + 1]);
      if (joins_left || joins_right) runes[i] = ' ';
    }
  }

  size_t begin = 0, end = runes.size();
  while (begin < end && IsWhiteSpace(runes[begin])) ++begin;
  while (end > begin && IsWhiteSpace(runes[end - 1])) --end;
  if (begin == end) return text.empty() ? std::string() : std::string(" ");

  std::string out;
  out.reserve(text.size());
  for (size_t i = begin; i < end; ++i) AppendUtf8(out, SimpleUppercase(runes[i]));
  return out;
}

namespace {

std::string FormatPlain(std::string_view text) {
  std::string joined;
  for (const std::string& word : SplitCamelCase(text)) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return Title(joined);
}

// A byte that separates words at the edge of a run of text.
bool Separates(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '_'; }

}  // namespace

std::string AutoFormatTitle(std::string_view text) {
  if (text.find('\x1b') == std::string_view::npos) return FormatPlain(text);
  // Escape sequences (colours, links) are copied as they are, and each run of text between them
  // is formatted on its own: formatting a sequence's bytes as words would tear it apart.
  struct Piece {
    std::string_view text;
    bool escape = false;
    std::string formatted;  // a run's title; empty when it has no words
  };
  std::vector<Piece> pieces;
  const width::EscapePattern pattern = width::Filter();
  size_t run = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t n = text[pos] == '\x1b' ? pattern.MatchAt(text, pos) : 0;
    if (n == 0) {
      ++pos;
      continue;
    }
    if (pos > run) pieces.push_back({text.substr(run, pos - run), false, {}});
    pieces.push_back({text.substr(pos, n), true, {}});
    pos += n;
    run = pos;
  }
  if (run < text.size()) pieces.push_back({text.substr(run), false, {}});
  for (Piece& p : pieces) {
    if (p.escape) continue;
    p.formatted = FormatPlain(p.text);
    if (p.formatted == " ") p.formatted.clear();
  }
  // Words in different runs stay apart where a blank (or "_") parted them; blanks at the ends
  // are trimmed, as in a text without sequences.
  std::string out;
  bool words = false;
  size_t dangling = std::string::npos;  // a blank after the last words, until more follow
  for (const Piece& p : pieces) {
    if (p.escape) {
      out += p.text;
      continue;
    }
    if (p.formatted.empty()) {
      if (words && dangling == std::string::npos) {
        dangling = out.size();
        out += ' ';
      }
      continue;
    }
    if (words && dangling == std::string::npos && Separates(p.text.front())) out += ' ';
    out += p.formatted;
    words = true;
    dangling = std::string::npos;
    if (Separates(p.text.back())) {
      dangling = out.size();
      out += ' ';
    }
  }
  if (dangling != std::string::npos) out.erase(dangling, 1);
  return out;
}

}  // namespace quorvane::table
