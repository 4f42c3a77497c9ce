#include "table/title.h"

#include "base/unicode.h"
#include "base/utf8.h"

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

std::string AutoFormatTitle(std::string_view text) {
  std::string joined;
  for (const std::string& word : SplitCamelCase(text)) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return Title(joined);
}

}  // namespace quorvane::table
