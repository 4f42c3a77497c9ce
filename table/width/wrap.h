// Word wrapping of cell and caption text to a number of display columns.
//
// Words are runs of non-white-space characters. Line breaks are chosen to minimise raggedness
// (the sum of the squared free columns of every line but the last), not greedily, so that a
// wrapped cell looks even.
#ifndef QUORVANE_TABLE_WIDTH_WRAP_H_
#define QUORVANE_TABLE_WIDTH_WRAP_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::table::width {

// Width between two words on a line, and the extra cost of a line wider than the limit, as
// the wrappers below use them.
inline constexpr int kWordGap = 1;
inline constexpr int kOverflowPenalty = 100000;

// The words of `s`, in order: maximal runs of characters without Unicode White_Space.
std::vector<std::string> SplitWords(std::string_view s);

// Breaks `words` into lines at most `lim` columns wide (words `spc` columns apart), minimising
// the sum of squared free columns over all lines but the last; a line wider than `lim` costs
// `pen` more. Of equally good breaks the one with fewer words on the earlier line wins.
// No words give no lines. A word wider than `lim` ends up on a line of its own or, when the
// penalty allows, shares an overlong line.
std::vector<std::vector<std::string>> WrapWords(const std::vector<std::string>& words, int spc,
                                                int lim, int pen);

// Lines of text and the limit they were wrapped to, which is raised to the widest word.
struct Wrapped {
  std::vector<std::string> lines;
  int limit;
};

// Wraps `s` to `lim` columns, collapsing every run of white space to one space and dropping
// leading and trailing white space. Never returns zero lines: blank input gives one empty line,
// except that exactly " " stays one line holding a space.
Wrapped WrapString(std::string_view s, int lim);

// Wraps `s` like `WrapString`, but keeps its leading white space at the start of every line and
// its trailing white space at the end of the last line. A string of white space only is kept
// whole when it fits, else cut to whole grapheme clusters that fit (empty when `lim` < 1).
Wrapped WrapStringWithSpaces(std::string_view s, int lim);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_WRAP_H_
