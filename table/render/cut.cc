/*
 * Cuts styled text to a number of columns and closes a hyperlink that the cut left open. CutClosed
 * takes the shortened text from width::Truncate, sets the suffix aside, lets CloseOpenLink repair
 * the rest and puts the suffix back.
 */
#include "table/render/internal/cut.h"

#include "table/width/escape.h"
#include "table/width/truncate.h"

namespace quorvane::table::render::internal {

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kLinkClose = "\x1b]8;;\x1b\\";

// Whether the OSC 8 sequence `seq` opens a link (a target) rather than closing one.
bool OpensLink(std::string_view seq) {
  // The search starts past the four bytes of the OSC 8 prefix, so it finds the semicolon that ends
  // the parameters.
  const size_t semi = seq.find(';', 4);
  // BEL ends the sequence in one byte, ESC and backslash in two. For kLinkClose semi is 4 and term
  // is 5, leaving no target between them.
  const size_t term = seq.back() == '\a' ? seq.size() - 1 : seq.size() - 2;
  return semi != std::string_view::npos && semi + 1 < term;
}

}  // namespace

bool EndsInLink(std::string_view s) {
  static constexpr width::EscapePattern kPattern;
  bool open = false;
  for (size_t pos = s.find('\x1b'); pos != std::string_view::npos; pos = s.find('\x1b', pos)) {
    const size_t m = kPattern.MatchAt(s, pos);
    if (m > 0 && s.substr(pos, 4) == "\x1b]8;") open = OpensLink(s.substr(pos, m));
    // An escape that matches no pattern is stepped over by one byte, so the scan keeps moving.
    pos += m > 0 ? m : 1;
  }
  return open;
}

std::string CloseOpenLink(std::string cut) {
  if (cut.find("\x1b]8;") == std::string::npos || !EndsInLink(cut)) return cut;
  const bool reset = cut.size() >= kReset.size() &&
                     std::string_view(cut).substr(cut.size() - kReset.size()) == kReset;
  cut.insert(reset ? cut.size() - kReset.size() : cut.size(), kLinkClose);
  return cut;
}

std::string CutClosed(std::string_view s, int columns, std::string_view suffix) {
  std::string cut = width::Truncate(s, columns, suffix);
  const bool marked = !suffix.empty() && cut.size() >= suffix.size() &&
                      std::string_view(cut).substr(cut.size() - suffix.size()) == suffix;
  if (marked) cut.resize(cut.size() - suffix.size());
  cut = CloseOpenLink(std::move(cut));
  if (marked) cut += suffix;
  return cut;
}

}  // namespace quorvane::table::render::internal
