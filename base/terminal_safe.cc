#include "base/terminal_safe.h"

#include <algorithm>

#include "base/utf8.h"

namespace quorvane {
namespace {

// Printable ASCII, TAB and LF: the bytes that need no decoding and no replacement.
bool IsPlainByte(unsigned char b) { return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n'; }

bool IsControlRune(char32_t r) { return r < 0x20 || r == 0x7F || (r >= 0x80 && r <= 0x9F); }

// Marks, embeddings, overrides and isolates that reorder the text after them on a terminal that
// applies the bidirectional algorithm (an unterminated U+202E shows a rate or a URL reversed),
// and the two separators that break a line where no line feed is. Joiners, variation selectors
// and the soft hyphen are ordinary text and stay.
bool IsLayoutControlRune(char32_t r) {
  return r == 0x061C || r == 0x200E || r == 0x200F || (r >= 0x2028 && r <= 0x202E) ||
         (r >= 0x2066 && r <= 0x2069);
}

// True when the character `d` decoded from outside text is shown as U+FFFD instead.
bool IsReplaced(const DecodedRune& d) {
  const bool ill_formed = d.rune == kReplacementChar && d.size == 1;
  return ill_formed || IsControlRune(d.rune) || IsLayoutControlRune(d.rune);
}

constexpr size_t kReplacementBytes = 3;  // U+FFFD in UTF-8

}  // namespace

std::string TerminalSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  (void)AppendTerminalSafe(text, out, std::string::npos, nullptr);
  return out;
}

bool AppendTerminalSafe(std::string_view text, std::string& out, size_t max_out, Pace* pace) {
  size_t pos = 0;
  size_t counted = 0;  // where the pace last counted up to
  while (pos < text.size()) {
    if (out.size() > max_out) return false;
    if (pace != nullptr && pos - counted >= 4096) {
      if (pace->Spend(pos - counted)) return false;
      counted = pos;
    }
    // Runs of plain bytes, the bulk of any real text, are copied in one piece (a bounded one, so
    // that the pace and the size are looked at within a long run too).
    size_t end = pos;
    const size_t run_end = std::min(text.size(), pos + 4096);
    while (end < run_end && IsPlainByte(static_cast<unsigned char>(text[end]))) ++end;
    out.append(text, pos, end - pos);
    pos = end;
    if (pos == text.size() || end == run_end) continue;

    const DecodedRune d = DecodeRune(text, pos);
    // TAB and LF never get here: they are plain bytes.
    if (IsReplaced(d)) {
      AppendUtf8(out, kReplacementChar);
    } else {
      out.append(text, pos, static_cast<size_t>(d.size));
    }
    pos += static_cast<size_t>(d.size);
  }
  return out.size() <= max_out;
}

size_t TerminalSafeFit(std::string_view text, size_t max_bytes) {
  size_t pos = 0;
  size_t shown = 0;
  while (pos < text.size()) {
    if (IsPlainByte(static_cast<unsigned char>(text[pos]))) {
      if (shown == max_bytes) break;
      ++shown;
      ++pos;
      continue;
    }
    const DecodedRune d = DecodeRune(text, pos);
    const size_t size = IsReplaced(d) ? kReplacementBytes : static_cast<size_t>(d.size);
    if (size > max_bytes - shown) break;
    shown += size;
    pos += static_cast<size_t>(d.size);
  }
  return pos;
}

}  // namespace quorvane
