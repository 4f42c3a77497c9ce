// Cutting styled text so that nothing it opened stays open past the cut.
//
// The width library's cut closes a cut colour with a reset, but a reset does not end a
// hyperlink (OSC 8): a terminal would keep linking the marker, the border and every cell after
// it. So a cut that leaves a link open is closed here with the link's own closing sequence.
#ifndef QUORVANE_TABLE_RENDER_INTERNAL_CUT_H_
#define QUORVANE_TABLE_RENDER_INTERNAL_CUT_H_

#include <string>
#include <string_view>

namespace quorvane::table::render::internal {

// True when `s` ends inside a hyperlink: its last OSC 8 sequence opens one.
bool EndsInLink(std::string_view s);

// `cut` with a hyperlink left open closed before its trailing reset (or at its end).
std::string CloseOpenLink(std::string cut);

// width::Truncate(s, columns, suffix) with a link left open closed before the suffix, so that
// the marker is no part of the link.
std::string CutClosed(std::string_view s, int columns, std::string_view suffix = {});

}  // namespace quorvane::table::render::internal

#endif  // QUORVANE_TABLE_RENDER_INTERNAL_CUT_H_
