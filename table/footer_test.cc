/*
 * Compares the complete drawn text of tables that have a footer with expected literals, so a
 * change in padding, borders or alignment shows up as a failure. Each table writes to an in-memory
 * buffer, which is read after Render has succeeded. One test runs a list of cases through the same
 * steps, varying which sections are present; the other builds its own renderer and narrows the
 * footer's section alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/render/blueprint.h"
#include "table/render/symbols.h"
#include "table/table.h"
#include "table/testing/blueprints.h"

namespace quorvane::table {
namespace {

using Cells = std::vector<std::string>;

TEST(FooterTest, DrawnAfterTheRowsAndCountedInTheWidths) {
  struct Case {
    const char* name;
    Cells header;
    std::vector<Cells> rows;
    Cells footer;
    Config cfg;
    std::string want;
  };
  Config hide;
  // The case's footer text is five letters wide, yet its expected border has three dashes: a
  // hidden footer is left out of the column widths too.
  hide.Behavior.Footer.Hide = State::kOn;
  Config leftFooter;
  leftFooter.Footer.Alignment.Global = "left";
  const std::string red = "\x1b[31m";
  const std::string reset = "\x1b[0m";
  const std::vector<Case> cases = {
      {"totals, the footer widest",
       {"item", "qty"},
       {{"茶叶", "3"}, {"rice", "10"}},
       {"Total", "13 kg"},
       {},
       "+-------+-------+\n"
       "| ITEM  |  QTY  |\n"
       "+-------+-------+\n"
       "| 茶叶  | 3     |\n"
       "| rice  | 10    |\n"
       "+-------+-------+\n"
       "| Total | 13 kg |\n"
       "+-------+-------+\n"},
      {"footer only",
       {},
       {},
       {"a", "b"},
       {},
       "+---+---+\n"
       "| a | b |\n"
       "+---+---+\n"},
      {"header and footer, no rows",
       {"x"},
       {},
       {"sum"},
       {},
       "+-----+\n"
       "|  X  |\n"
       "+-----+\n"
       "| sum |\n"
       "+-----+\n"},
      {"rows and footer, no header",
       {},
       {{"a", "b"}},
       {"1"},
       leftFooter,
       "+---+---+\n"
       "| a | b |\n"
       "+---+---+\n"
       "| 1 |   |\n"
       "+---+---+\n"},
      {"escape sequences take no width",
       {},
       {{red + "ab" + reset}},
       {"ok"},
       {},
       "+----+\n"
       "| " +
           red + "ab" + reset +
           " |\n"
           "+----+\n"
           "| ok |\n"
           "+----+\n"},
      {"hidden", {"h"}, {{"r"}}, {"never"}, hide, "+---+\n| H |\n+---+\n| r |\n+---+\n"},
  };
  for (const Case& c : cases) {
    // A failed ASSERT ends the whole test, skipping the later cases; the trace names the case it
    // stopped in.
    SCOPED_TRACE(c.name);
    auto out = std::make_shared<render::BufferWriter>();
    auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithConfig(c.cfg));
    if (!c.header.empty()) t->Header(c.header);
    for (const Cells& r : c.rows) ASSERT_TRUE(t->Append(r).ok());
    t->Footer(c.footer);
    ASSERT_TRUE(t->Render().ok());
    EXPECT_EQ(out->str(), c.want);
  }
}

// The limit is the footer's alone, so the eight-letter row stays whole and sets the column width,
// and the two wrapped footer lines are right-aligned in those eight columns.
TEST(FooterTest, WrapsUnderItsOwnSectionAndTakesItsSeparatorSetting) {
  Config cfg;
  cfg.Footer.ColMaxWidths.Global = 6;  // footer wraps (mode 1) at 4 columns of text
  auto out = std::make_shared<render::BufferWriter>();
  render::Rendition r;
  r.Symbols = render::NewSymbols(render::kStyleAscii);
  // Drops only the line between the rows and the footer; the outer borders stay.
  r.Settings.Lines.ShowFooterLine = State::kOff;
  auto t = NewTable(out, WithRenderer(render::NewBlueprint(r)), WithConfig(cfg));
  ASSERT_TRUE(t->Append({"abcdefgh"}).ok());
  t->Footer({"one two"});
  ASSERT_TRUE(t->Render().ok());
  EXPECT_EQ(out->str(),
            "+----------+\n"
            "| abcdefgh |\n"
            "|      one |\n"
            "|      two |\n"
            "+----------+\n");
}

}  // namespace
}  // namespace quorvane::table
