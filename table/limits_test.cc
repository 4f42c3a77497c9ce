#include "table/limits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "table/table.h"
#include "table/width/tab.h"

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

// The limit holds on the exact size drawn: borders and multi-byte text included.
TEST(LimitsTest, TheExactSizeIsHeldBeforeAnythingIsWritten) {
  const std::vector<std::vector<std::string>> rows = {{"ab", "c"}, {"é", "中文"}};
  const std::string whole = RenderUnder(Limits{}, rows).second;
  Limits fits;
  fits.MaxBytes = whole.size();
  auto [ok, drawn] = RenderUnder(fits, rows);
  EXPECT_TRUE(ok.ok());
  EXPECT_EQ(drawn, whole);

  Limits tight;
  tight.MaxBytes = whole.size() - 1;
  auto [status, written] = RenderUnder(tight, rows);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().message(), "table of at least " + std::to_string(whole.size()) +
                                          " bytes, past the limit of " +
                                          std::to_string(whole.size() - 1) + " bytes");
  EXPECT_EQ(written, "");
}

// Rows are counted at a floor before they are laid out: their lines times the columns' width
// and, when nothing can shorten them, their text with its tabs expanded.
TEST(LimitsTest, RowsPastTheLimitAreRefusedBeforeTheyAreLaidOut) {
  Limits tight;
  tight.MaxBytes = 7;
  auto [many, none] = RenderUnder(tight, {{"a\nb\nc", "d"}});
  ASSERT_FALSE(many.ok());
  EXPECT_EQ(many.error().message(), "table of at least 9 bytes, past the limit of 7 bytes");
  EXPECT_EQ(none, "");

  Limits small;
  small.MaxBytes = 1000;
  const std::string tabs = "a" + std::string(200, '\t') + "b";
  auto [wide, nothing] = RenderUnder(small, {{tabs}});
  ASSERT_FALSE(wide.ok());
  const uint64_t floor = 2 + 200 * static_cast<uint64_t>(width::TabWidth()) + 1;
  EXPECT_EQ(wide.error().message(), "table of at least " + std::to_string(floor) +
                                        " bytes, past the limit of 1000 bytes");
  EXPECT_EQ(nothing, "");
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

// A large table drawn into memory under a size limit asks the check as it draws too, and a check
// that fails there ends the pass before anything is written.
TEST(LimitsTest, CheckIsAskedWhileALargeTableIsDrawnInMemory) {
  const std::vector<std::vector<std::string>> rows(2000, {std::string(100, 'x')});
  int asked = 0;
  Limits counting;
  counting.MaxBytes = 1 << 20;
  counting.Check = [&asked] { return ++asked, OkStatus(); };
  EXPECT_TRUE(RenderUnder(counting, rows).first.ok());
  const int preparing = asked;  // once per row and once more, as above
  EXPECT_GT(preparing, 2001);

  int left = 2001;  // every check of the preparation passes; the first one while drawing fails
  Limits late;
  late.MaxBytes = 1 << 20;
  late.Check = [&left] { return --left >= 0 ? OkStatus() : Status(Error("cancelled")); };
  auto [status, written] = RenderUnder(late, rows);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().message(), "cancelled");
  EXPECT_EQ(written, "");
}

}  // namespace
}  // namespace quorvane::table
