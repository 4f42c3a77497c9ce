/*
 * Renders small ASCII tables and checks the first line of output, where the dashes between plus
 * signs show the final width of each visible column. TopBorder builds a table from a Config, an
 * optional header and rows, renders it into memory and returns that line. The case list varies
 * padding, fixed widths, auto-hide and the global limit, and a second test gives header and rows
 * different cell counts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "table/render/blueprint.h"
#include "table/render/symbols.h"
#include "table/table.h"

namespace quorvane::table {
namespace {

// The top border shows the column widths: one "-" per column, columns of width 0 left out.
std::string TopBorder(const Config& c, const std::vector<std::string>& header,
                      const std::vector<std::vector<std::string>>& rows) {
  auto out = std::make_shared<render::BufferWriter>();
  render::Rendition r;
  r.Symbols = render::NewSymbols(render::kStyleAscii);
  auto t = NewTable(out, WithRenderer(render::NewBlueprint(r)), WithConfig(c));
  if (!header.empty()) t->Header(header);
  for (const auto& row : rows) (void)t->Append(row);
  EXPECT_TRUE(t->Render().ok());
  // Without a line feed, find gives npos and substr returns the whole output, so an empty render
  // compares as an empty string.
  return out->str().substr(0, out->str().find('\n'));
}

TEST(ColumnWidthsTest, Cases) {
  struct Case {
    const char* name;
    std::function<void(Config&)> set;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    const char* want;
  };
  const Case cases[] = {
      {"widest text plus padding",
       nullptr,
       {"币种", "缩写"},
       {{"澳大利亚", "USD"}},
       "+----------+------+"},
      {"multi-line cell: its widest line", nullptr, {}, {{"a\nbbbb"}}, "+------+"},
      {"empty column: padding only", nullptr, {}, {{"", "x"}}, "+--+---+"},
      {"empty column without padding",
       [](Config& c) {
         // An empty cell without padding measures 0, which RaiseWidths lifts to 1, hence one dash.
         Padding none;
         none.Overwrite = true;  // set, so it replaces the default blanks
         c.Row.Padding.Global = none;
       },
       {},
       {{"", "x"}},
       "+-+-+"},
      {"fixed width whatever the content",
       [](Config& c) {
         // Keys are column indexes from 0, and the width includes padding: 12 gives 12 dashes, not
         // 14.
         c.Widths.PerColumn = {{1, 12}};
       },
       {"a", "b"},
       {{"x", "y"}},
       "+---+------------+"},
      {"a fixed width of 0 is no fixed width: the column keeps its own",
       [](Config& c) {
         c.Widths.PerColumn = {{0, 0}, {1, 4}};
       },
       {"a", "b"},
       {{"xyz", "y"}},
       "+-----+----+"},
      {"auto-hide drops a column without row content",
       [](Config& c) { c.Behavior.AutoHide = State::kOn; },
       {"a", "b"},
       {{"x", ""}},
       "+---+"},
      // Natural 8 and 5, 9 columns left after the separator.
      {"header that cannot wrap: minimums scaled",
       [](Config& c) { c.Widths.Global = 10; },
       {"abcdef", "bcd"},
       {{"x", "y"}},
       "+------+---+"},
      {"wrapping header: minimums of 1",
       [](Config& c) {
         // The limit of 10 counts the separator but not the outer borders, so 5 + 4 dashes fit.
         c.Widths.Global = 10;
         c.Header.Formatting.AutoWrap = kWrapNormal;
       },
       {"abcdef", "bcd"},
       {{"x", "y"}},
       "+-----+----+"},
      {"global width that fits changes nothing",
       [](Config& c) { c.Widths.Global = 14; },
       {"abcdef", "bcd"},
       {{"x", "y"}},
       "+--------+-----+"},
  };
  for (const Case& k : cases) {
    Config c;
    c.Row.Alignment.Global = "left";
    // Cases with nullptr hold an empty std::function, which would throw if called.
    if (k.set) k.set(c);
    EXPECT_EQ(TopBorder(c, k.header, k.rows), k.want) << k.name;
  }
}

TEST(ColumnWidthsTest, RowsWiderThanTheHeaderAddColumns) {
  Config c;
  // The second column has no header cell, so "yy" plus two blanks sets its width of 4.
  EXPECT_EQ(TopBorder(c, {"abc"}, {{"x", "yy"}}), "+-----+----+");
  EXPECT_EQ(TopBorder(c, {"abc", "d"}, {{"x"}}), "+-----+---+");
}

}  // namespace
}  // namespace quorvane::table
