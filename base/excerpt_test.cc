#include "base/excerpt.h"

#include <gtest/gtest.h>

#include <string>

#include "base/terminal_safe.h"

namespace quorvane {
namespace {

TEST(ExcerptTest, CutsBetweenCharactersCountingWhatIsShown) {
  struct Case {
    std::string text;
    size_t max_bytes;
    std::string want;
  };
  const std::string mark10 = "… (10 bytes)";  // 14 bytes
  const Case cases[] = {
      {"", 40, ""},
      {std::string(40, 'a'), 40, std::string(40, 'a')},  // exactly fits: unchanged
      {std::string(41, 'a'), 40, std::string(40 - 14, 'a') + "… (41 bytes)"},
      // A character is never split: 失 (3 bytes) does not fit in the 2 left.
      {"abcd失失失失失失失失失失", 20, "abcd… (34 bytes)"},
      {"abcd失失失失失失失失失失", 21, "abcd失… (34 bytes)"},
      // Bytes that are shown as U+FFFD count three each; they stay raw in the excerpt.
      {std::string(10, '\x80'), 30, std::string(10, '\x80')},
      {std::string(10, '\x80'), 29, std::string(5, '\x80') + mark10},
      {std::string(10, '\x1b'), 29, std::string(5, '\x1b') + mark10},
      // No room for any of the text: the mark alone.
      {std::string(10, 'a'), 5, mark10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.max_bytes));
    const std::string got = Excerpt(c.text, c.max_bytes);
    EXPECT_EQ(got, c.want);
    if (c.max_bytes >= 32) {
      EXPECT_LE(TerminalSafe(got).size(), c.max_bytes);
    }
  }
}

TEST(ExcerptTest, AHugeTextBecomesABoundedOne) {
  const std::string text(size_t{16} << 20, '\x80');
  const std::string got = Excerpt(text);
  EXPECT_LE(TerminalSafe(got).size(), kExcerptBytes);
  EXPECT_GT(TerminalSafe(got).size(), kExcerptBytes - 4);
  EXPECT_TRUE(got.ends_with("… (16777216 bytes)"));
}

}  // namespace
}  // namespace quorvane
