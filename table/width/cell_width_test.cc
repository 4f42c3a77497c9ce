/*
 * Checks that CellWidth, with its shortcuts for printable ASCII and for texts of 2 to 48 bytes,
 * agrees with Width.
 */
#include "table/width/cell_width.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::table::width {
namespace {

TEST(CellWidthTest, AgreesWithWidth) {
  for (std::string_view s : {"", "a", "\t", "\n", "abc", "币种", "澳大利亚元", "a\tb",
                             "\x1b[31mred\x1b[0m", "\xff", "e\xcc\x81", "ℹ️x", "a\nb"}) {
    EXPECT_EQ(CellWidth(s), Width(s)) << s;
  }
}

}  // namespace
}  // namespace quorvane::table::width
