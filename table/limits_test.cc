#include "table/limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/table.h"

namespace quorvane::table {
namespace {

// Renders rows under `limits`; returns the pass's outcome and what was written.
std::pair<Status, std::string> RenderUnder(Limits limits,
                                           const std::vector<std::vector<std::string>>& rows) {
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithLimits(std::move(limits)));
  for (const auto& row : rows) EXPECT_TRUE(t->Append(row).ok());
  Status s = t->Render();
  return {s, out->str()};
}

// One line of a 2-wide and a 1-wide cell, each padded by a blank on both sides: 4 + 3 columns
// and a line feed, 8 bytes at least.
TEST(LimitsTest, SizeIsCheckedAgainstTheLimitBeforeAnythingIsWritten) {
  const std::vector<std::vector<std::string>> rows = {{"ab", "c"}};
  Limits fits;
  fits.MaxBytes = 8;
  EXPECT_TRUE(RenderUnder(fits, rows).first.ok());

  Limits tight;
  tight.MaxBytes = 7;
  auto [status, written] = RenderUnder(tight, rows);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().message(), "table of at least 8 bytes, past the limit of 7 bytes");
  EXPECT_EQ(written, "");

  // Line feeds are counted before the lines are laid out.
  auto [many, none] = RenderUnder(tight, {{"a\nb\nc", "d"}});
  ASSERT_FALSE(many.ok());
  EXPECT_EQ(many.error().message(), "table of at least 9 bytes, past the limit of 7 bytes");
  EXPECT_EQ(none, "");
}

TEST(LimitsTest, CheckIsAskedPerRowAndOnceMoreAndEndsThePass) {
  const std::vector<std::vector<std::string>> rows = {{"a"}, {"b"}, {"c"}};
  int asked = 0;
  Limits counting;
  counting.Check = [&asked] { return ++asked, OkStatus(); };
  EXPECT_TRUE(RenderUnder(counting, rows).first.ok());
  EXPECT_EQ(asked, 4);

  Limits late;
  late.Check = [] { return Status(Error("cancelled")); };
  auto [status, written] = RenderUnder(late, rows);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().message(), "cancelled");
  EXPECT_EQ(written, "");
}

}  // namespace
}  // namespace quorvane::table
