// A check the drawing tests share: a drawn line keeps its escape sequences whole and closes the
// links it opens.
#ifndef QUORVANE_TABLE_TESTING_SEQUENCES_H_
#define QUORVANE_TABLE_TESTING_SEQUENCES_H_

#include <gtest/gtest.h>

#include <string>

#include "table/width/escape.h"

namespace quorvane::table::testing {

// Every escape sequence of `line` is whole and every link it opens is closed on it; a failure
// shows `shown` (the line itself, or the whole drawing it belongs to).
inline void ExpectSequencesWhole(const std::string& line, const std::string& shown) {
  static constexpr width::EscapePattern kPattern;
  bool linkOpen = false;
  for (size_t pos = line.find('\x1b'); pos != std::string::npos; pos = line.find('\x1b', pos)) {
    const size_t m = kPattern.MatchAt(line, pos);
    ASSERT_GT(m, 0U) << "a split escape sequence in:\n" << shown;
    const std::string seq = line.substr(pos, m);
    if (seq.rfind("\x1b]8;", 0) == 0) linkOpen = seq != "\x1b]8;;\x1b\\";
    pos += m;
  }
  EXPECT_FALSE(linkOpen) << "a link left open at a line's end:\n" << shown;
}

}  // namespace quorvane::table::testing

#endif  // QUORVANE_TABLE_TESTING_SEQUENCES_H_
