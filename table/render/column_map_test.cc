/*
 * Checks that ColumnMap keeps the entries that are present apart from the storage behind them. One
 * map is filled, cleared and partly refilled, and a second is built afresh to compare with it.
 */
#include "table/render/column_map.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::table::render {
namespace {

TEST(ColumnMapTest, ClearForgetsEntriesButSlotsAreReused) {
  ColumnMap<std::string> m;
  m.Set(3, "d");
  m.Set(1, "b");
  m.Set(-1, "ignored");
  EXPECT_EQ(m.Size(), 2);
  EXPECT_EQ(m.End(), 4);
  EXPECT_EQ(m.Find(0), nullptr);
  EXPECT_EQ(m.Get(2), "");
  EXPECT_EQ(m.Get(3), "d");
  EXPECT_EQ(m.Find(99), nullptr);

  m.Clear();
  EXPECT_TRUE(m.Empty());
  EXPECT_EQ(m.End(), 0);
  EXPECT_EQ(m.Find(3), nullptr);
  m.Slot(1) += "!";  // a reused slot keeps its old value for in-place filling
  EXPECT_EQ(m.Get(1), "b!");
  EXPECT_EQ(m.End(), 2);

  ColumnMap<std::string> other;
  other.Set(1, "b!");
  // The string left in m's slot 3 plays no part, since equality stops at End(), which is 2 for
  // both maps.
  EXPECT_EQ(m, other);
  // An entry holding an empty string still counts as present, so the sizes are now 1 and 2.
  other.Set(0, "");
  EXPECT_FALSE(m == other);
}

TEST(ColumnMapTest, FindChangesAnEntryInPlaceAndCreatesNone) {
  ColumnMap<std::string> m;
  m.Set(1, "a");
  *m.Find(1) += "b";
  EXPECT_EQ(m.Get(1), "ab");
  EXPECT_EQ(m.Find(0), nullptr);  // below the end, never set
  EXPECT_EQ(m.Size(), 1);
}

}  // namespace
}  // namespace quorvane::table::render
