// White space in the Unicode sense, for splitting words and trimming configuration lines.
#ifndef QUORVANE_TABLE_WIDTH_SPACE_H_
#define QUORVANE_TABLE_WIDTH_SPACE_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <string_view>

namespace quorvane::table::width {

// `s` without the White_Space code points at either end. Invalid UTF-8 is not white space.
std::string_view TrimWhiteSpace(std::string_view s);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_SPACE_H_
