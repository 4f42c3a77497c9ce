#include "table/width/escape.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::table::width {
namespace {

struct StripCase {
  std::string input;
  std::string want;
};

TEST(StripTest, RemovesControlSequencesAndOperatingSystemCommandsOnly) {
  const StripCase cases[] = {
      {"plain", "plain"},
      {"\x1b[31mred\x1b[0m", "red"},
      {"\x1b[m", ""},
      {"\x1b[38;5;208mx", "x"},
      {"\x1b[?25l", ""},             // '?' is a parameter byte
      {"\x1b[1 q", ""},              // intermediate byte before the final
      {"\x1b[1;2", "\x1b[1;2"},      // no final byte
      {"\x1b[1 2m", "\x1b[1 2m"},    // a parameter after an intermediate ends it
      {"\x1b[\x7fm", "\x1b[\x7fm"},  // DEL is no final byte
      {"\x1b]8;;https://e.x\x1b\\go\x1b]8;;\x1b\\", "go"},
      {"\x1b]0;title\x07rest", "rest"},
      {"\x1b]0;a\x1b[31mb\x07"
       "c",
       "c"},  // the body may hold other escapes
      {"\x1b]0;a\x07"
       "b\x07",
       "b\x07"},                                 // the shortest body wins
      {"\x1b]0;a\nb\x07x", "\x1b]0;a\nb\x07x"},  // a line feed stops the body
      {"\x1b]0;a\rb\x07x", "x"},                 // a carriage return does not
      {"\x1b]0;\xE5\xB8\x81\xFF\x07x", "x"},     // any code point, invalid bytes too
      {"\x1b]0;unterminated", "\x1b]0;unterminated"},
      {"\x1b(B", "\x1b(B"},  // other escapes stay
      {"\x1b", "\x1b"},
      {"\x1b\x1b[1m", "\x1b"},
      {"a\x1b[1mb\x1b]2;t\x07"
       "c\x1b[0m",
       "abc"},
      {"\xE5\xB8\x81\x1b[1m\xE7\xA7\x8D", "币种"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strip(c.input), c.want) << testing::PrintToString(c.input);
  }
}

TEST(FilterTest, PrefersTheControlSequenceAtOnePosition) {
  const EscapePattern pattern = Filter();
  EXPECT_EQ(pattern.MatchAt("x\x1b[0m", 1), 4u);
  EXPECT_EQ(pattern.MatchAt("x\x1b[0m", 0), 0u);
  EXPECT_EQ(pattern.ReplaceAll("\x1b[0m\x1b]1;\x07"), "");
}

}  // namespace
}  // namespace quorvane::table::width
