// The number of columns a tab character stands for, settled once per process.
//
// Every tab counts the same fixed width wherever it occurs (it is not the distance to the next
// tab stop). The width is detected lazily on the first request, from the environment, the
// `.editorconfig` files above the working directory, the kind of project in the working
// directory and the terminal type; 8 when none of them answers.
#ifndef QUORVANE_TABLE_WIDTH_TAB_H_
#define QUORVANE_TABLE_WIDTH_TAB_H_

#include "base/cxx20.h"  // IWYU pragma: keep

namespace quorvane::table::width {

// The process-wide tab width, at least 1, detected on the first call (internal::TabInstance).
int TabWidth();

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_TAB_H_
