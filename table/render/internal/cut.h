// Cutting styled text so that nothing it opened stays open past the cut.
//
// The width library's cut closes a cut colour with a reset, but a reset does not end a
// hyperlink (OSC 8): a terminal would keep linking the marker, the border and every cell after
// it. So a cut that leaves a link open is closed here with the link's own closing sequence.
#ifndef QUORVANE_TABLE_RENDER_INTERNAL_CUT_H_
#define QUORVANE_TABLE_RENDER_INTERNAL_CUT_H_

#include <string>
#include <string_view>

#include "table/width/escape.h"
#include "table/width/truncate.h"

namespace quorvane::table::render::internal {

// Header-only: each engine library that cuts carries its own copy, as nothing internal is
// exported from a shared engine library.
namespace cut_detail {

inline constexpr std::string_view kReset = "\x1b[0m";
inline constexpr std::string_view kLinkClose = "\x1b]8;;\x1b\\";

// Whether the OSC 8 sequence `seq` opens a link (a target) rather than closing one.
inline bool OpensLink(std::string_view seq) {
  const size_t semi = seq.find(';', 4);
  const size_t term = seq.back() == '\a' ? seq.size() - 1 : seq.size() - 2;
  return semi != std::string_view::npos && semi + 1 < term;
}

}  // namespace cut_detail

// True when `s` ends inside a hyperlink: its last OSC 8 sequence opens one.
inline bool EndsInLink(std::string_view s) {
  static constexpr width::EscapePattern kPattern;
  bool open = false;
  for (size_t pos = s.find('\x1b'); pos != std::string_view::npos; pos = s.find('\x1b', pos)) {
    const size_t m = kPattern.MatchAt(s, pos);
    if (m > 0 && s.substr(pos, 4) == "\x1b]8;") open = cut_detail::OpensLink(s.substr(pos, m));
    pos += m > 0 ? m : 1;
  }
  return open;
}

// `cut` with a hyperlink left open closed before its trailing reset (or at its end).
inline std::string CloseOpenLink(std::string cut) {
  if (cut.find("\x1b]8;") == std::string::npos || !EndsInLink(cut)) return cut;
  const std::string_view reset = cut_detail::kReset;
  const bool resets =
      cut.size() >= reset.size() && std::string_view(cut).substr(cut.size() - reset.size()) == reset;
  cut.insert(resets ? cut.size() - reset.size() : cut.size(), cut_detail::kLinkClose);
  return cut;
}

// width::Truncate(s, columns, suffix) with a link left open closed before the suffix, so that
// the marker is no part of the link.
inline std::string CutClosed(std::string_view s, int columns, std::string_view suffix) {
  std::string cut = width::Truncate(s, columns, suffix);
  const bool marked = !suffix.empty() && cut.size() >= suffix.size() &&
                      std::string_view(cut).substr(cut.size() - suffix.size()) == suffix;
  if (marked) cut.resize(cut.size() - suffix.size());
  cut = CloseOpenLink(std::move(cut));
  if (marked) cut += suffix;
  return cut;
}

}  // namespace quorvane::table::render::internal

#endif  // QUORVANE_TABLE_RENDER_INTERNAL_CUT_H_
