// Removal of terminal escape sequences before text is measured.
//
// Two kinds are removed: control sequences (ESC "[", parameter bytes 0x30-0x3F, intermediate
// bytes 0x20-0x2F, one final byte 0x40-0x7E), such as colours, and operating system commands
// (ESC "]" up to the first ESC "\" or BEL, with no line feed on the way), such as hyperlinks.
// Anything else, other escape sequences included, stays and is measured as it stands.
//
// A hand-written scanner rather than std::regex: std::regex's "." also stops at "\r" and it
// matches bytes, and the two forms are simple enough to recognise directly. Scanning bytes
// gives the same matches as scanning code points here, because ESC, "[", "]", "\", BEL, line
// feed and the sequence bytes are all ASCII, which never occurs inside a multi-byte character.
#ifndef QUORVANE_TABLE_WIDTH_ESCAPE_H_
#define QUORVANE_TABLE_WIDTH_ESCAPE_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::table::width {

// The compiled escape pattern. Immutable, so one instance serves every thread.
class EscapePattern {
 public:
  constexpr EscapePattern() = default;

  // The length of the sequence that starts at `pos`, 0 when none does. At one position a
  // control sequence is tried before an operating system command.
  size_t MatchAt(std::string_view s, size_t pos) const;

  // `s` with every sequence removed, matching left to right without overlap.
  std::string ReplaceAll(std::string_view s) const;
};

// A newly compiled escape pattern.
EscapePattern Filter();

// `s` without escape sequences; `s` unchanged when it holds no ESC byte.
std::string strip(std::string_view s);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_ESCAPE_H_
