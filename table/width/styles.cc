#include "table/width/styles.h"

#include "table/width/escape.h"

namespace quorvane::table::width {

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kLinkClose = "\x1b]8;;\x1b\\";

// The colour and link in force after some text.
struct Style {
  std::string sgr;   // the colour sequences since the last reset, in order
  std::string link;  // the sequence that opened the current hyperlink, if one is open

  // Takes account of one escape sequence.
  void See(std::string_view seq) {
    if (seq.size() >= 3 && seq[1] == '[' && seq.back() == 'm') {
      const std::string_view params = seq.substr(2, seq.size() - 3);
      if (params.find_first_not_of('0') == std::string_view::npos) {
        sgr.clear();
      } else {
        sgr += seq;
      }
    } else if (seq.substr(0, 4) == "\x1b]8;") {
      // ESC ] 8 ; params ; target terminator: an empty target closes the link.
      const size_t semi = seq.find(';', 4);
      const size_t term = seq.back() == '\a' ? seq.size() - 1 : seq.size() - 2;
      const bool closes = semi == std::string_view::npos || semi + 1 >= term;
      link = closes ? std::string() : std::string(seq);
    }
  }
};

}  // namespace

bool NeedsStyleCarry(std::span<const std::string_view> lines) {
  if (lines.size() < 2) return false;
  for (std::string_view l : lines) {
    if (l.find('\x1b') != std::string_view::npos) return true;
  }
  return false;
}

std::vector<std::string> CloseStylesPerLine(std::span<const std::string_view> lines) {
  static constexpr EscapePattern kPattern;
  std::vector<std::string> out;
  out.reserve(lines.size());
  Style style;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    std::string& o = out.emplace_back(style.sgr + style.link);
    o += line;
    for (size_t pos = line.find('\x1b'); pos != std::string_view::npos;
         pos = line.find('\x1b', pos)) {
      const size_t m = kPattern.MatchAt(line, pos);
      if (m > 0) style.See(line.substr(pos, m));
      pos += m > 0 ? m : 1;
    }
    if (i + 1 == lines.size()) break;
    if (!style.link.empty()) o += kLinkClose;
    if (!style.sgr.empty()) o += kReset;
  }
  return out;
}

}  // namespace quorvane::table::width
