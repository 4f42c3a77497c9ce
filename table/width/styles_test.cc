/*
 * Runs small cells through `CloseStylesPerLine`, comparing each output line byte for byte, then
 * checks inputs that `NeedsStyleCarry` turns down.
 */
#include "table/width/styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::table::width {
namespace {

TEST(StylesTest, ClosesAtEachLineEndAndReopensOnTheNext) {
  struct Case {
    const char* name;
    std::vector<std::string_view> lines;
    std::vector<std::string> want;
  };
  // Colours reopen as the sequences seen since the last reset, so 1 then 32 come back in that
  // order. A link reopens with its own terminator, here BEL, but is closed with the fixed
  // ESC-backslash form.
  const std::vector<Case> cases = {
      {"colour over three lines",
       {"\x1b[31mred", "still", "red\x1b[0m"},
       {"\x1b[31mred\x1b[0m", "\x1b[31mstill\x1b[0m", "\x1b[31mred\x1b[0m"}},
      {"two colours add up", {"\x1b[1mA\x1b[32mB", "C"}, {"\x1b[1mA\x1b[32mB\x1b[0m", "\x1b[1m\x1b[32mC"}},
      {"reset inside a line", {"\x1b[31mA\x1b[0mB", "C"}, {"\x1b[31mA\x1b[0mB", "C"}},
      {"hyperlink", {"\x1b]8;;http://x\x1b\\li", "nk\x1b]8;;\x1b\\"},
       {"\x1b]8;;http://x\x1b\\li\x1b]8;;\x1b\\", "\x1b]8;;http://x\x1b\\nk\x1b]8;;\x1b\\"}},
      {"hyperlink ended by BEL", {"\x1b]8;;u\ali", "nk"},
       {"\x1b]8;;u\ali\x1b]8;;\x1b\\", "\x1b]8;;u\ank"}},
      {"plain text", {"a", "b"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CloseStylesPerLine(c.lines), c.want) << c.name;
  }
  // One line has no successor to carry a style into, even with a colour left open.
  const std::vector<std::string_view> one = {"\x1b[31mred"};
  EXPECT_FALSE(NeedsStyleCarry(one));
  const std::vector<std::string_view> plain = {"a", "b"};
  EXPECT_FALSE(NeedsStyleCarry(plain));
}

}  // namespace
}  // namespace quorvane::table::width
