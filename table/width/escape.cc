#include "table/width/escape.h"

namespace quorvane::table::width {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';

bool InRange(char c, char lo, char hi) { return c >= lo && c <= hi; }

// ESC "[" [0-?]* [ -/]* [@-~]. The three classes are disjoint, so taking each run whole is the
// only way to match.
size_t ControlSequenceAt(std::string_view s, size_t pos) {
  size_t i = pos + 2;
  while (i < s.size() && InRange(s[i], 0x30, 0x3F)) ++i;
  while (i < s.size() && InRange(s[i], 0x20, 0x2F)) ++i;
  if (i < s.size() && InRange(s[i], 0x40, 0x7E)) return i + 1 - pos;
  return 0;
}

// ESC "]" .*? (ESC "\" | BEL): the shortest body up to the first terminator; "." stops at a
// line feed.
size_t OperatingSystemCommandAt(std::string_view s, size_t pos) {
  for (size_t i = pos + 2; i < s.size(); ++i) {
    if (s[i] == '\n') return 0;
    if (s[i] == kBel) return i + 1 - pos;
    if (s[i] == kEsc && i + 1 < s.size() && s[i + 1] == '\\') return i + 2 - pos;
  }
  return 0;
}

}  // namespace

size_t EscapePattern::MatchAt(std::string_view s, size_t pos) const {
  if (pos + 1 >= s.size() || s[pos] != kEsc) return 0;
  if (s[pos + 1] == '[') return ControlSequenceAt(s, pos);
  if (s[pos + 1] == ']') return OperatingSystemCommandAt(s, pos);
  return 0;
}

std::string EscapePattern::ReplaceAll(std::string_view s) const {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t esc = s.find(kEsc, pos);
    if (esc == std::string_view::npos) break;
    if (const size_t n = MatchAt(s, esc)) {
      out.append(s, pos, esc - pos);
      pos = esc + n;
    } else {
      out.append(s, pos, esc + 1 - pos);
      pos = esc + 1;
    }
  }
  out.append(s.substr(pos < s.size() ? pos : s.size()));
  return out;
}

EscapePattern Filter() { return EscapePattern{}; }

// The scanner keeps no state, so "compiling" it is constant initialisation: it is ready before
// any code of the program runs, dynamic initialisers included.
constexpr EscapePattern escapePattern{};

std::string strip(std::string_view s) {
  if (s.find(kEsc) == std::string_view::npos) return std::string(s);
  return escapePattern.ReplaceAll(s);
}

}  // namespace quorvane::table::width
