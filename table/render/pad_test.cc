#include "table/render/pad.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvane::table::render {
namespace {

TEST(PadTest, FillsByMissingColumnsOrCuts) {
  struct Case {
    std::string_view s, fill;
    int width;
    std::string_view align, want;
  };
  const Case cases[] = {
      {"ab", ".", 5, "left", "ab..."},
      {"ab", ".", 5, "", "ab..."},
      {"ab", ".", 5, "right", "...ab"},
      {"ab", ".", 5, "center", "..ab."},  // the larger half on the left
      {"ab", ".", 6, "center", "..ab.."},
      {"币", ".", 5, "center", "..币."},
      {"ab", "-=", 4, "right", "-=-=ab"},  // the fill repeats per column, whatever its width
      {"abc", ".", 3, "center", "abc"},
      {"abcdef", ".", 3, "right", "abc"},  // cut without suffix
      {"币种", ".", 3, "left", "币"},
      {"ab", ".", -1, "left", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pad(c.s, c.fill, c.width, c.align), c.want) << c.s << " " << c.width << c.align;
  }
  // The variants never cut.
  EXPECT_EQ(PadLeft("abcdef", ".", 3), "abcdef");
  EXPECT_EQ(PadRight("abcdef", ".", 3), "abcdef");
  EXPECT_EQ(PadCenter("abcdef", ".", 3), "abcdef");
}

}  // namespace
}  // namespace quorvane::table::render
