// The width of the terminal a program draws to, in columns: what a table that fits itself to
// the terminal asks for.
#ifndef QUORVANE_BASE_TERMINAL_WIDTH_H_
#define QUORVANE_BASE_TERMINAL_WIDTH_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <optional>

#include "base/system.h"

namespace quorvane {

// The widest a terminal's width is taken to be; a larger COLUMNS is not valid.
inline constexpr int kMaxTerminalColumns = 100000;

// The terminal width for output on descriptor `fd`: `COLUMNS` when it is set and valid (a
// decimal integer from 1 to kMaxTerminalColumns, nothing else around it), else the size of the
// terminal `fd` refers to, else nothing (no terminal: the caller keeps its natural width).
// COLUMNS comes first because the user set it on purpose, as shells and pagers read it.
std::optional<int> TerminalWidth(const System& system, int fd);

}  // namespace quorvane

#endif  // QUORVANE_BASE_TERMINAL_WIDTH_H_
