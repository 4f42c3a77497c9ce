// Outside text quoted in a message, cut to a size.
//
// An error can carry what a remote party sent (a reply body, a number it wrote, a URL it
// redirected to), and that can be megabytes. The message must stay small enough to be read, and
// to pass through a pipe whose reader waits for it.
#ifndef QUORVANE_BASE_EXCERPT_H_
#define QUORVANE_BASE_EXCERPT_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

// The most bytes one excerpt of outside text takes in a message, as shown (`TerminalSafe`), its
// mark included.
inline constexpr size_t kExcerptBytes = size_t{8} << 10;

// `text` unchanged when its `TerminalSafe` form takes at most `max_bytes` bytes. Otherwise its
// longest start, cut between two characters, followed by "… (<size> bytes)" with the size of the
// whole `text`, such that the `TerminalSafe` form of the two takes at most `max_bytes` (given
// room for the mark: 32 bytes). Bytes are kept as they are: making them safe is the job of
// whoever shows the message.
std::string Excerpt(std::string_view text, size_t max_bytes = kExcerptBytes);

}  // namespace quorvane

#endif  // QUORVANE_BASE_EXCERPT_H_
