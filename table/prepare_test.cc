/*
 * Checks how cells become visual lines before anything is drawn, and how width limits and
 * alignments are settled. The tests build a table from a Config and call the steps directly
 * through TableSteps, so Render is not run and the buffer writer is not read. Expected values are
 * whole line matrices: the outer list holds visual lines, the inner one the cells of each line.
 */
#include <gtest/gtest.h>

#include "table/internal/table_steps.h"
#include "table/render/writer.h"
#include "table/table.h"
#include "table/width/tab.h"

namespace quorvane::table {
namespace {

using internal::TableSteps;

std::unique_ptr<Table> NewTableWith(const Config& c) {
  return NewTable(std::make_shared<render::BufferWriter>(), WithConfig(c));
}

// The visual lines of `cells` as one row, or as the header, of `t`.
OwnedLines PreparedRow(Table& t, const std::vector<std::string>& cells) {
  // The section is read back from the table, not from the Config the test filled in, so the step
  // sees the settings the table holds.
  return TableSteps::prepareContent(t, cells, t.CurrentConfig().Row);
}
OwnedLines PreparedHeader(Table& t, const std::vector<std::string>& cells) {
  return TableSteps::prepareContent(t, cells, t.CurrentConfig().Header);
}

Config BoardConfig() {
  Config c;
  c.Row.Alignment.Global = "left";
  return c;
}

TEST(PrepareContentTest, RowCellsUnderBoardSettings) {
  auto t = NewTableWith(BoardConfig());
  // Built from the width in force, so the tab case holds whatever that width is.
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
  // Cells of unequal height are evened out with empty ones: "a\nb" beside "c" gives {"a", "c"} and
  // {"b", ""}. A trailing newline still opens a line, a carriage return stays in the text, outer
  // blanks are kept, and a row without cells gives no lines.
  for (const auto& c : cases) {
    EXPECT_EQ(PreparedRow(*t, c.cells), c.want) << c.cells.size();
  }
}

TEST(PrepareContentTest, HeaderUnderDefaultsIsTrimmedAndFormatted) {
  auto t = NewWriter(std::make_shared<render::BufferWriter>());
  EXPECT_EQ(PreparedHeader(*t, {"\tx"}), (OwnedLines{{"X"}}));
  EXPECT_EQ(PreparedHeader(*t, {"a\nb"}), (OwnedLines{{"A B"}}));
}

TEST(PrepareContentTest, LimitsByWrapMode) {
  Config c;
  c.Row.ColMaxWidths.Global = 7;  // content limit 5 after one blank of padding on each side
  struct Case {
    Wrap wrap;
    std::string cell;
    OwnedLines want;
  };
  // The break marker counts toward the limit of 5, so "abcd↩" carries four characters. Truncation
  // gives up two columns for its marker and keeps three characters, but text of exactly 5 columns
  // is left whole.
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
    EXPECT_EQ(PreparedRow(*t, {k.cell}), k.want) << static_cast<int>(k.wrap);
  }
}

// Where the marker leaves no room for a character, a shortened cell would show nothing of its
// text: it is broken between characters instead.
TEST(PrepareContentTest, TruncatingTooNarrowBreaksInsteadOfEmptying) {
  struct Case {
    int colWidth;  // less two columns of padding
    std::string cell;
    OwnedLines want;
  };
  // With two columns held for the marker, colWidth 5 leaves 3 - 2 = 1: enough for "a", too little
  // for a two-column "汉", which is therefore broken; colWidth 6 leaves 2 and gives "汉…". A
  // combining accent stays on its letter when broken.
  const Case cases[] = {
      {3, "abc", {{"a"}, {"b"}, {"c"}}},
      {4, "abcde", {{"ab"}, {"cd"}, {"e"}}},
      {5, "abcde", {{"a…"}}},
      {5, "汉字汉", {{"汉"}, {"字"}, {"汉"}}},
      {6, "汉字汉", {{"汉…"}}},
      {3, "e\u0301te\u0301", {{"e\u0301"}, {"t"}, {"e\u0301"}}},
  };
  for (const Case& k : cases) {
    Config c;
    c.Row.ColMaxWidths.Global = k.colWidth;
    c.Row.Formatting.AutoWrap = kWrapTruncate;
    auto t = NewTableWith(c);
    EXPECT_EQ(PreparedRow(*t, {k.cell}), k.want) << k.colWidth << " " << k.cell;
  }
}

TEST(PrepareContentTest, MaxWidthIsSharedOutPerCell) {
  Config c;
  c.MaxWidth = 14;  // two cells: 7 each, 5 of content
  c.Row.Formatting.AutoWrap = kWrapTruncate;
  auto t = NewTableWith(c);
  EXPECT_EQ(PreparedRow(*t, {"abcdefgh", "xy"}), (OwnedLines{{"abc…", "xy"}}));
}

TEST(ContentMaxWidthTest, ConstraintsInOrder) {
  Config c;
  c.Widths.PerColumn = {{1, 12}};
  c.Row.ColMaxWidths.PerColumn = {{0, 9}, {1, 20}, {2, 2}};
  c.Row.ColMaxWidths.Global = 6;
  auto t = NewTableWith(c);
  const CellConfig& row = t->CurrentConfig().Row;
  const auto limit = [&](int col) {
    // The last two arguments are the padding taken off whichever width applies: column 1 gets 12 -
    // 1 - 1 = 10, although its own maximum is 20.
    return TableSteps::calculateContentMaxWidth(*t, col, row, 1, 1);
  };
  EXPECT_EQ(limit(1), 10);  // fixed width wins
  EXPECT_EQ(limit(0), 7);   // then the column's own
  EXPECT_EQ(limit(2), 0);   // eaten by padding
  EXPECT_EQ(limit(3), 4);   // then the section's
}

TEST(BuildAlignsTest, OlderFieldsWin) {
  Config c;
  c.Row.Formatting.Alignment = "right";
  c.Row.Alignment.Global = "left";
  c.Row.ColumnAligns = {"", "center"};
  c.Row.Alignment.PerColumn = {"right", "right", "right"};
  auto t = NewTableWith(c);
  (void)t->Append({"a", "b", "c"});
  const auto aligns = TableSteps::buildAligns(*t, t->CurrentConfig().Row);
  // A wrong size ends the test here, before Get is asked for columns that may not exist.
  ASSERT_EQ(aligns.Size(), 3);
  EXPECT_EQ(aligns.Get(0), "right");   // overall: the older Formatting.Alignment
  EXPECT_EQ(aligns.Get(1), "center");  // ColumnAligns replaces Alignment.PerColumn entirely
  EXPECT_EQ(aligns.Get(2), "right");
}

}  // namespace
}  // namespace quorvane::table
