#include "table/internal/shrink.h"

#include <gtest/gtest.h>

namespace quorvane::table::internal {
namespace {

struct ShrinkCase {
  const char* name;
  std::vector<int> natural;
  std::vector<int> minimums;
  int target;
  std::vector<int> want;
};

TEST(ShrinkWidthsTest, Cases) {
  const ShrinkCase cases[] = {
      // Shares 3.5 -> 4, 8.17 -> 8, 2.33 -> 2 of the remainder 14.
      {"proportional shares", {10, 20, 8}, {4, 6, 4}, 28, {8, 14, 6}},
      {"leftover goes to the lowest index", {5, 5, 5}, {1, 1, 1}, 10, {4, 3, 3}},
      {"minimums scaled down", {9, 9, 9}, {6, 6, 6}, 10, {4, 3, 3}},
      // Scaled 3, 1, 1; the second downward step would go below 1 and is skipped.
      {"skipped correction is not made up", {30, 1, 1}, {20, 1, 1}, 3, {2, 1, 1}},
      {"remainder 0 keeps the minimums", {9, 9}, {4, 6}, 10, {4, 6}},
      // Nobody wants more than the minimum: 5 spread as 2, 2, 1.
      {"even spread without flexible columns", {2, 2, 2}, {2, 2, 2}, 11, {4, 4, 3}},
      // Shares of 0.5 all round up to 1, two too many: taken back from the lowest indices.
      {"downward share correction", {2, 2, 2, 2}, {1, 1, 1, 1}, 6, {1, 1, 2, 2}},
      {"no columns", {}, {}, 0, {}},
  };
  for (const ShrinkCase& c : cases) {
    EXPECT_EQ(ShrinkWidths(c.natural, c.minimums, c.target), c.want) << c.name;
  }
}

TEST(ShrinkTargetTest, RaisedToOneColumnEach) {
  EXPECT_EQ(ShrinkTarget(30, 2, 3), 28);
  EXPECT_EQ(ShrinkTarget(1, 2, 3), 3);  // narrower than the separators
  EXPECT_EQ(ShrinkTarget(1, 2, 0), 0);
}

}  // namespace
}  // namespace quorvane::table::internal
