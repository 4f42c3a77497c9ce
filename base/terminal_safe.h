// Text from outside the program made harmless for a terminal before it is printed.
//
// A terminal acts on control characters instead of showing them: ESC starts sequences that set
// the window title, write the clipboard or clear the screen, CR overwrites what is already on the
// line, and a C1 control such as U+009B (CSI) does the same as ESC [. A bidirectional override
// reorders the rest of the line on a terminal that applies the bidirectional algorithm, and a
// line or paragraph separator breaks a line where nothing else does. Text that a remote party
// chose (a field of the rate board, an error body, a redirect URL) passes through here where it
// enters the program's output, so it can only ever show as text. The table engine itself stays
// general: a caller's own cells may carry colour sequences on purpose.
#ifndef QUORVANE_BASE_TERMINAL_SAFE_H_
#define QUORVANE_BASE_TERMINAL_SAFE_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstddef>
#include <string>
#include <string_view>

#include "base/deadline.h"

namespace quorvane {

// `text` with every C0 control other than TAB and LF, DEL, every C1 control (U+0080 to U+009F),
// the bidirectional marks, embeddings, overrides and isolates (U+061C, U+200E, U+200F, U+202A to
// U+202E, U+2066 to U+2069), the line and paragraph separators (U+2028, U+2029) and every byte
// that is not part of well-formed UTF-8 replaced by U+FFFD. TAB and LF keep their meaning (a tab
// is expanded and a line feed splits a cell); everything else is unchanged, joiners, variation
// selectors and the soft hyphen included.
std::string TerminalSafe(std::string_view text);

// The same, appended to `out` a run at a time, each run counted on `pace` (if given). Stops early
// and returns false once `out` holds more than `max_out` bytes or the pace is late; `out` then
// holds the part made so far.
bool AppendTerminalSafe(std::string_view text, std::string& out, size_t max_out, Pace* pace);

// The length of the longest start of `text`, ending between two characters as TerminalSafe reads
// them, whose TerminalSafe form takes at most `max_bytes` bytes: a byte that is replaced takes
// the three of U+FFFD. `text.size()` when the whole fits.
size_t TerminalSafeFit(std::string_view text, size_t max_bytes);

}  // namespace quorvane

#endif  // QUORVANE_BASE_TERMINAL_SAFE_H_
