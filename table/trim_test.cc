#include "table/internal/trim.h"

#include <gtest/gtest.h>

namespace quorvane::table::internal {
namespace {

TEST(TrimCellTest, BySwitches) {
  const struct {
    std::string_view in;
    bool space, tab;
    std::string_view want;
  } cases[] = {
      {" \t\u3000x y\n\u00a0", true, true, "x y"},
      {" \tx\t ", true, false, "\tx\t"},  // a tab stops the space trimming
      {"\t x \t", false, true, " x "},
      {" \tx ", false, false, " \tx "},
      {"\n\nline\n\n", true, true, "line"},
      {"  \xff  ", true, true, "\xff"},        // an invalid byte is not white space
      {"x\xe3\x80", true, true, "x\xe3\x80"},  // a cut-off sequence at the end
      {"   ", true, true, ""},
      {"x y\u3000", true, true, "x y"},                 // a trailing ideographic space
      {"\u3000\u00a0x\u3000\u3000", true, false, "x"},  // three-byte white space at both ends
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimCell(c.in, c.space, c.tab), c.want) << c.in << " " << c.space << c.tab;
  }
}

}  // namespace
}  // namespace quorvane::table::internal
