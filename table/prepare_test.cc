#include <gtest/gtest.h>

#include "table/render/writer.h"
#include "table/table.h"
#include "table/width/tab.h"

namespace quorvane::table {
namespace {

std::unique_ptr<Table> NewTableWith(const Config& c) {
  return NewTable(std::make_shared<render::BufferWriter>(), WithConfig(c));
}

Config BoardConfig() {
  Config c;
  c.Row.Alignment.Global = "left";
  return c;
}

TEST(PrepareContentTest, RowCellsUnderBoardSettings) {
  auto t = NewTableWith(BoardConfig());
  const std::string tab(static_cast<size_t>(width::TabWidth()), ' ');
  const struct {
    std::vector<std::string> cells;
    OwnedLines want;
  } cases[] = {
      {{""}, {{""}}},
      {{"a\nb", "c"}, {{"a", "c"}, {"b", ""}}},
      {{"x\n"}, {{"x"}, {""}}},
      {{"a\r\nb"}, {{"a\r"}, {"b"}}},
      {{"\tx"}, {{tab + "x"}}},
      {{"  12.5  "}, {{"  12.5  "}}},
      {{"1", "2", "3", "4", "5"}, {{"1", "2", "3", "4", "5"}}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t->prepareContent(c.cells, t->CurrentConfig().Row), c.want) << c.cells.size();
  }
}

TEST(PrepareContentTest, HeaderUnderDefaultsIsTrimmedAndFormatted) {
  auto t = NewWriter(std::make_shared<render::BufferWriter>());
  EXPECT_EQ(t->prepareContent(std::vector<std::string>{"\tx"}, t->CurrentConfig().Header),
            (OwnedLines{{"X"}}));
  EXPECT_EQ(t->prepareContent(std::vector<std::string>{"a\nb"}, t->CurrentConfig().Header),
            (OwnedLines{{"A B"}}));
}

TEST(PrepareContentTest, LimitsByWrapMode) {
  Config c;
  c.Row.ColMaxWidths.Global = 7;  // content limit 5 after one blank of padding on each side
  struct Case {
    int wrap;
    std::string cell;
    OwnedLines want;
  };
  const Case cases[] = {
      {kWrapTruncate, "abcdefgh", {{"abc…"}}},
      {kWrapTruncate, "abcde", {{"abcde"}}},
      {kWrapBreak, "abcdefgh", {{"abcd↩"}, {"efgh"}}},
      {kWrapNormal, "aa bb cc", {{"aa bb"}, {"cc"}}},
      {kWrapNone, "abcdefgh", {{"abcdefgh"}}},
  };
  for (const Case& k : cases) {
    c.Row.Formatting.AutoWrap = k.wrap;
    auto t = NewTableWith(c);
    EXPECT_EQ(t->prepareContent(std::vector<std::string>{k.cell}, t->CurrentConfig().Row), k.want)
        << k.wrap;
  }
}

TEST(PrepareContentTest, MaxWidthIsSharedOutPerCell) {
  Config c;
  c.MaxWidth = 14;  // two cells: 7 each, 5 of content
  c.Row.Formatting.AutoWrap = kWrapTruncate;
  auto t = NewTableWith(c);
  EXPECT_EQ(t->prepareContent(std::vector<std::string>{"abcdefgh", "xy"}, t->CurrentConfig().Row),
            (OwnedLines{{"abc…", "xy"}}));
}

TEST(ContentMaxWidthTest, ConstraintsInOrder) {
  Config c;
  c.Widths.PerColumn = {{1, 12}};
  c.Row.ColMaxWidths.PerColumn = {{0, 9}, {1, 20}, {2, 2}};
  c.Row.ColMaxWidths.Global = 6;
  auto t = NewTableWith(c);
  const CellConfig& row = t->CurrentConfig().Row;
  EXPECT_EQ(t->calculateContentMaxWidth(1, row, 1, 1, false), 10);  // fixed width wins
  EXPECT_EQ(t->calculateContentMaxWidth(0, row, 1, 1, false), 7);   // then the column's own
  EXPECT_EQ(t->calculateContentMaxWidth(2, row, 1, 1, false), 0);   // eaten by padding
  EXPECT_EQ(t->calculateContentMaxWidth(3, row, 1, 1, false), 4);   // then the section's
}

TEST(BuildAlignsTest, OlderFieldsWin) {
  Config c;
  c.Row.Formatting.Alignment = "right";
  c.Row.Alignment.Global = "left";
  c.Row.ColumnAligns = {"", "center"};
  c.Row.Alignment.PerColumn = {"right", "right", "right"};
  auto t = NewTableWith(c);
  (void)t->Append({"a", "b", "c"});
  const auto aligns = t->buildAligns(t->CurrentConfig().Row);
  ASSERT_EQ(aligns.Size(), 3);
  EXPECT_EQ(aligns.Get(0), "right");   // overall: the older Formatting.Alignment
  EXPECT_EQ(aligns.Get(1), "center");  // ColumnAligns replaces Alignment.PerColumn entirely
  EXPECT_EQ(aligns.Get(2), "right");
}

}  // namespace
}  // namespace quorvane::table
