#include "table/width/truncate.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "table/width/grapheme.h"
#include "table/width/internal/measure_width.h"
#include "table/width/width.h"

namespace quorvane::table::width {
namespace {

constexpr char32_t kEscape = 0x1B;
constexpr char32_t kBell = 0x07;
constexpr std::string_view kReset = "\x1b[0m";

bool EndsWithReset(std::string_view s) {
  return s.size() >= kReset.size() && s.substr(s.size() - kReset.size()) == kReset;
}

// An escape sequence being read: where it starts, its length in code points and its kind.
struct PendingEscape {
  size_t start = 0;
  int runes = 0;      // 0: none pending
  char32_t kind = 0;  // the code point after ESC: '[' for CSI, ']' for OSC
  char32_t last = 0;

  bool active() const { return runes > 0; }
  bool IsOsc() const { return kind == ']'; }

  void Start(size_t at) { *this = {at, 1, 0, kEscape}; }
  void Clear() { runes = 0; }

  // Adds one code point; true when that completes the sequence.
  bool Add(char32_t r) {
    ++runes;
    if (runes == 2) kind = r;
    char32_t before = last;
    last = r;
    if (kind == '[') return runes >= 3 && r >= 0x40 && r <= 0x7E;
    if (kind == ']') return r == kBell || (r == '\\' && before == kEscape);
    return false;  // any other sequence runs until the next ESC
  }
};

// Cuts `s`, which is wider than `target`, keeping whole escape sequences. The scan is not the
// one that strips sequences before measuring: a cut must decide at each character whether it
// is inside a sequence, and it treats any ESC-introduced run as one, so it never splits one.
// Text and sequences are copied a run at a time.
std::string Cut(std::string_view s, int target, const internal::WidthSettings& settings) {
  std::string out;
  out.reserve(s.size() + kReset.size());
  PendingEscape pending;
  size_t text_start = 0;  // the run of text not yet copied, while no sequence is pending
  int64_t kept = 0;       // columns of text read so far
  int escapes = 0;        // complete sequences copied
  const bool clusters = GraphemeModeActive();
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t at = pos;
    DecodedRune d = DecodeRune(s, pos);
    pos += static_cast<size_t>(d.size);
    // An ESC that begins the terminator ESC "\" of a hyperlink (OSC) stays part of it;
    // any other ESC starts a new sequence and drops an unfinished one, so an unterminated OSC
    // does not swallow the styled text after it.
    if (d.rune == kEscape &&
        !(pending.active() && pending.IsOsc() && pos < s.size() && s[pos] == '\\')) {
      if (!pending.active()) out += s.substr(text_start, at - text_start);
      pending.Start(at);
      continue;
    }
    if (pending.active()) {
      if (pending.Add(d.rune)) {
        out += s.substr(pending.start, pos - pending.start);
        ++escapes;
        pending.Clear();
        text_start = pos;
      }
      continue;
    }
    if (clusters) {
      // A whole cluster or nothing of it.
      const size_t n = GraphemeClusterSize(s, at);
      kept += GraphemeWidth(s.substr(at, n), settings.eastAsian, settings.narrowBoxDrawing);
      pos = at + n;
    } else {
      kept += internal::codePointWidth(d.rune, settings.eastAsian, settings.narrowBoxDrawing);
    }
    if (target == 0 || kept > target) {
      pos = at;
      break;
    }
  }
  // A sequence left pending is dropped; reading stopped on a character is never inside one.
  if (!pending.active()) out += s.substr(text_start, pos - text_start);
  bool styled_cut_in_sequence =
      pending.active() && kept >= 1 && s.find("\x1b[") != std::string_view::npos;
  if ((escapes > 0 || styled_cut_in_sequence) && !EndsWithReset(out)) out += kReset;
  return out;
}

}  // namespace

std::string Truncate(std::string_view s, int max_width, std::string_view suffix) {
  if (max_width < 0) return "";
  const int sw = Width(s);
  const int xw = suffix.empty() ? 0 : Width(suffix);

  if (sw == 0) {
    if (!suffix.empty() && max_width >= xw) return std::string(suffix);
    if (max_width != 0 || s.empty()) return std::string(s);
    return "";
  }
  if (max_width == 0) return "";

  if (max_width >= sw) {
    std::string out(s);
    if (s.find('\x1b') != std::string_view::npos && !EndsWithReset(s)) out += kReset;
    if (!suffix.empty() && static_cast<int64_t>(max_width) >= static_cast<int64_t>(sw) + xw) {
      out += suffix;
    }
    return out;
  }

  const internal::WidthSettings settings = internal::widthSettings();
  int target = max_width;
  if (!suffix.empty()) {
    if (settings.eastAsian && max_width == xw) return std::string(suffix);
    target = max_width - xw;
    if (target < 0) return "";
  }
  std::string out = Cut(s, target, settings);
  out += suffix;
  return out;
}

std::string Truncate(std::string_view s, int max_width,
                     std::initializer_list<std::string_view> suffixes) {
  std::string suffix;
  for (std::string_view piece : suffixes) suffix += piece;
  return Truncate(s, max_width, suffix);
}

}  // namespace quorvane::table::width
