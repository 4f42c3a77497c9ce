// Column widths under every width rule together with merged cells: each case once drew a table
// wider than its rule, text squeezed into one column of a wider span, or a setting that did
// nothing; now the table keeps the rule, lays a span's text over the whole span, or is refused
// with an error naming the setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "table/render/writer.h"
#include "table/table.h"
#include "table/testing/blueprints.h"
#include "table/testing/draw.h"
#include "table/width/cell_width.h"

namespace quorvane::table {
namespace {

using Cells = std::vector<std::string>;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

using testing::Drawn;

// A title merged over the two number columns, and numbers that must never be broken.
const Cells kHeader = {"Region", "Units sold in the first quarter",
                       "Units sold in the first quarter", "Note"};
const std::vector<Cells> kRows = {{"North", "130", "492", "a long note about the region"},
                                  {"South", "7", "1 024", "short"}};

// Every width rule keeps its width with a title merged over two columns, compact or not, and
// the numbers under the title stay whole. The title is laid out over its whole span: with a
// header that wraps, every word of it is drawn whole.
TEST(LayoutTest, MergedSpansKeepEveryWidthRule) {
  struct Case {
    const char* name;
    void (*set)(Config&);
    std::vector<Option> extra;
    int widest;  // the widest a drawn line may be, borders included
  };
  const std::vector<Case> cases = {
      {"Widths.Global 40", [](Config& c) { c.Widths.Global = 40; }, {}, 42},
      {"Widths.Global 50, compact",
       [](Config& c) {
         c.Widths.Global = 50;
         c.Behavior.Compact.Merge = State::kOn;
       },
       {},
       52},
      {"Widths.Global 40, compact",
       [](Config& c) {
         c.Widths.Global = 40;
         c.Behavior.Compact.Merge = State::kOn;
       },
       {},
       42},
      {"WithFitWidth 50, compact", [](Config& c) { c.Behavior.Compact.Merge = State::kOn; },
       {WithFitWidth(50)}, 50},
      {"WithFitWidth 45", [](Config&) {}, {WithFitWidth(45)}, 45},
      {"Widths.PerColumn", [](Config& c) { c.Widths.PerColumn = {{1, 7}, {2, 7}}; }, {}, 57},
      {"MaxWidth", [](Config& c) { c.MaxWidth = 60; }, {}, 60},
  };
  for (const bool wraps : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (wraps ? ", header wraps" : ""));
      Config cfg;
      cfg.Header.Formatting.MergeMode = kMergeHorizontal;
      if (wraps) cfg.Header.Formatting.AutoWrap = kWrapNormal;
      c.set(cfg);
      const Drawn d = testing::DrawBatch(cfg, kHeader, kRows, c.extra);
      ASSERT_TRUE(d.status.ok()) << d.status.error().message();
      const std::vector<std::string> lines = Lines(d.text);
      for (const std::string& line : lines) {
        EXPECT_EQ(width::CellWidth(line), width::CellWidth(lines.front())) << d.text;
        EXPECT_LE(width::CellWidth(line), c.widest) << d.text;
      }
      for (const char* whole : {" 130 ", " 492 ", " 7 ", " 1 024 "}) {
        EXPECT_NE(d.text.find(whole), std::string::npos) << whole << "\n" << d.text;
      }
      if (!wraps) continue;
      for (const char* word : {"UNITS", "SOLD", "FIRST", "QUARTER"}) {
        EXPECT_NE(d.text.find(word), std::string::npos) << word << "\n" << d.text;
      }
    }
  }
}

// A title merged over two columns whose own limits (Widths.PerColumn, MaxWidth's share) cut it
// when it was given is laid out again over the span's whole width once the pass finds the
// span, in the header and in the footer, compact or not, under the wrap mode it was given
// with; once it was cut to its first column.
TEST(LayoutTest, TitleCutByItsColumnsLimitIsLaidOutOverItsSpan) {
  struct Case {
    const char* name;
    void (*set)(Config&);
    Wrap wrap;
    std::vector<std::string> title;  // the title's drawn lines, as in the footer
  };
  const auto perColumn = [](Config& c) { c.Widths.PerColumn = {{1, 7}, {2, 7}}; };
  const auto perColumnCompact = [](Config& c) {
    c.Widths.PerColumn = {{1, 7}, {2, 7}};
    c.Behavior.Compact.Merge = State::kOn;
  };
  const auto maxWidth = [](Config& c) { c.MaxWidth = 60; };
  const auto maxWidthCompact = [](Config& c) {
    c.MaxWidth = 60;
    c.Behavior.Compact.Merge = State::kOn;
  };
  // Widths.PerColumn leaves the span 13 columns of room; MaxWidth gives the span the share of
  // both its columns (15 each, a separator between, 29 of room), compact or not.
  const std::vector<Case> cases = {
      {"Widths.PerColumn", perColumn, kWrapTruncate, {"Units sold i…"}},
      {"Widths.PerColumn", perColumn, kWrapNormal, {"Units sold", "in the first", "quarter"}},
      {"Widths.PerColumn", perColumn, kWrapBreak, {"Units sold i↩", "n the first ↩", "quarter"}},
      {"Widths.PerColumn, compact", perColumnCompact, kWrapTruncate, {"Units sold i…"}},
      {"Widths.PerColumn, compact",
       perColumnCompact,
       kWrapNormal,
       {"Units sold", "in the first", "quarter"}},
      {"MaxWidth", maxWidth, kWrapTruncate, {"Units sold in the first quar…"}},
      {"MaxWidth", maxWidth, kWrapNormal, {"Units sold in the first", "quarter"}},
      {"MaxWidth", maxWidth, kWrapBreak, {"Units sold in the first quar↩", "ter"}},
      {"MaxWidth, compact", maxWidthCompact, kWrapTruncate, {"Units sold in the first quar…"}},
      {"MaxWidth, compact", maxWidthCompact, kWrapNormal, {"Units sold in the first", "quarter"}},
  };
  const std::string title = kHeader[1];
  const Cells plain = {"Region", "A", "B", "Note"};
  for (const bool footer : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", wrap mode " + std::to_string(static_cast<int>(c.wrap)) +
                   (footer ? ", footer" : ", header"));
      Config cfg;
      CellConfig& section = footer ? cfg.Footer : cfg.Header;
      section.Formatting.MergeMode = kMergeHorizontal;
      section.Formatting.AutoWrap = c.wrap;
      c.set(cfg);
      auto out = std::make_shared<render::BufferWriter>();
      auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithConfig(cfg));
      t->Header(footer ? plain : kHeader);
      for (const Cells& r : kRows) ASSERT_TRUE(t->Append(r).ok());
      if (footer) t->Footer(kHeader);
      ASSERT_TRUE(t->Render().ok());
      const std::vector<std::string> lines = Lines(out->str());
      for (const std::string& line : lines) {
        EXPECT_EQ(width::CellWidth(line), width::CellWidth(lines.front())) << out->str();
      }
      // The title's lines, in order, one drawn line each, and the numbers under it whole.
      size_t at = 0;
      for (std::string piece : c.title) {
        // The header's titles are auto-formatted, the footer's cells drawn as given.
        if (!footer) std::transform(piece.begin(), piece.end(), piece.begin(), ::toupper);
        while (at < lines.size() && lines[at].find(" " + piece + " ") == std::string::npos) ++at;
        ASSERT_LT(at, lines.size()) << piece << "\n" << out->str();
        ++at;
      }
      for (const char* whole : {" 130 ", " 492 ", " 7 ", " 1 024 "}) {
        EXPECT_NE(out->str().find(whole), std::string::npos) << whole << "\n" << out->str();
      }
      EXPECT_EQ(out->str().find(title), std::string::npos) << "drawn twice\n" << out->str();
    }
  }
}

// Under the rules that cut each cell to a content limit of its column (MaxWidth's share,
// ColMaxWidths), a merged span's text gets the limits of all the span's columns together, in the
// header, the rows and the footer, compact or not, and only as much as it needs: once it kept
// the limit of its first column. No word is lost, the rule's bound holds (every column within
// its limit) and every line is as wide as the others.
TEST(LayoutTest, SpanTakesTheLimitsOfAllItsColumns) {
  struct Case {
    const char* name;
    void (*set)(Config&);
    std::vector<std::string> pieces;  // the span's drawn lines, in order
    int widest;                       // the columns' limits together, the frame included
  };
  const std::vector<Case> cases = {
      {"MaxWidth, a title that wraps",
       [](Config& c) {
         c.MaxWidth = 60;
         c.Header.Formatting.MergeMode = kMergeHorizontal;
         c.Header.Formatting.AutoWrap = kWrapNormal;
       },
       {"UNITS SOLD IN THE FIRST", "QUARTER"},
       65},
      {"MaxWidth, a title cut",
       [](Config& c) {
         c.MaxWidth = 60;
         c.Header.Merging.Mode = kMergeHorizontal;
         c.Behavior.Compact.Merge = State::kOn;
       },
       {"UNITS SOLD IN THE FIRST QUAR…"},
       65},
      {"MaxWidth, a row's cells merged, compact",
       [](Config& c) {
         c.MaxWidth = 60;
         c.Row.Formatting.MergeMode = kMergeHorizontal;
         c.Behavior.Compact.Merge = State::kOn;
       },
       {"sold out in every shop of the", "region"},
       65},
      {"MaxWidth, a footer that needs less than its share",
       [](Config& c) {
         c.MaxWidth = 60;
         c.Footer.Formatting.MergeMode = kMergeHorizontal;
       },
       {"sold over the year"},
       65},
      {"ColMaxWidths, a title that wraps",
       [](Config& c) {
         for (CellConfig* section : {&c.Header, &c.Row, &c.Footer}) {
           section->ColMaxWidths.Global = 10;
         }
         c.Header.Formatting.MergeMode = kMergeHorizontal;
         c.Header.Formatting.AutoWrap = kWrapNormal;
       },
       {"UNITS SOLD IN THE", "FIRST QUARTER"},
       45},
  };
  const std::string title = "Units sold in the first quarter";
  const std::string sold = "sold out in every shop of the region";
  const std::string year = "sold over the year";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Config cfg;
    c.set(cfg);
    auto out = std::make_shared<render::BufferWriter>();
    auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithConfig(cfg));
    t->Header(Cells{"Region", title, title, "Note"});
    ASSERT_TRUE(t->Append(Cells{"North", "130", "492", "a long note about the region"}).ok());
    ASSERT_TRUE(t->Append(Cells{"South", sold, sold, "short"}).ok());
    t->Footer(Cells{"Total", year, year, ""});
    ASSERT_TRUE(t->Render().ok());
    const std::string drawn = out->str();
    const std::vector<std::string> lines = Lines(drawn);
    for (const std::string& line : lines) {
      EXPECT_EQ(width::CellWidth(line), width::CellWidth(lines.front())) << drawn;
      EXPECT_LE(width::CellWidth(line), c.widest) << drawn;
    }
    size_t at = 0;
    for (const std::string& piece : c.pieces) {
      while (at < lines.size() && lines[at].find(" " + piece + " ") == std::string::npos) ++at;
      ASSERT_LT(at, lines.size()) << piece << "\n" << drawn;
      ++at;
    }
    for (const char* whole : {" 130 ", " 492 ", " short "}) {
      EXPECT_NE(drawn.find(whole), std::string::npos) << whole << "\n" << drawn;
    }
  }
}

// A title laid out again over its span keeps the settings it was given with: the wrap mode,
// the filters and the auto-formatting in force when Header was called, not later ones.
TEST(LayoutTest, TitleLaidOutAgainKeepsTheSettingsOfItsMoment) {
  Config given;
  given.Widths.PerColumn = {{1, 7}, {2, 7}};
  given.Header.Formatting.MergeMode = kMergeHorizontal;
  given.Header.Formatting.AutoWrap = kWrapNormal;
  given.Header.Formatting.AutoFormat = State::kOff;
  given.Header.Filter.Global = [](std::vector<std::string> cells) {
    for (std::string& c : cells) c += "!";
    return cells;
  };
  Config later;
  later.Widths.PerColumn = given.Widths.PerColumn;
  later.Header.Formatting.MergeMode = kMergeHorizontal;
  later.Header.Formatting.AutoWrap = kWrapTruncate;
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithConfig(given));
  t->Header(kHeader);
  t->Options(WithConfig(later));
  for (const Cells& r : kRows) ASSERT_TRUE(t->Append(r).ok());
  ASSERT_TRUE(t->Render().ok());
  const std::vector<std::string> lines = Lines(out->str());
  ASSERT_GE(lines.size(), 4U) << out->str();
  EXPECT_EQ(lines[1], "| Region! |  Units sold   |            Note!             |") << out->str();
  EXPECT_EQ(lines[2], "|         | in the first  |                              |") << out->str();
  EXPECT_EQ(lines[3], "|         |   quarter!    |                              |") << out->str();
}

// Cells join a span when they were given the same text, not when a limit cut different texts
// to the same lines: a span is laid out again from its first cell's text, which would then
// stand for both. Titles given alike join even where their columns' limits cut them apart.
TEST(LayoutTest, SpansJoinCellsGivenAlike) {
  struct Case {
    const char* name;
    void (*set)(Config&);
    Cells header;
    std::vector<Cells> rows;
    std::vector<std::string> want;  // drawn lines, in order
  };
  const std::vector<Cells> cutAlike = {{"North", "sold in Q1", "sold in Q2", "x"},
                                       {"North", "sold in Q3", "sold in Q3", "x"},
                                       {"North", "sold in Q3", "sold in Q3", "y"}};
  const std::vector<Case> cases = {
      {"titles given alike, columns of different limits",
       [](Config& c) {
         c.Header.Formatting.MergeMode = kMergeHorizontal;
         c.Widths.PerColumn = {{1, 7}, {2, 9}};
       },
       kHeader,
       kRows,
       {"| REGION | UNITS SOLD IN … |             NOTE             |"}},
      {"titles cut alike",
       [](Config& c) {
         c.Header.Formatting.MergeMode = kMergeHorizontal;
         c.Widths.PerColumn = {{1, 7}, {2, 7}};
       },
       {"Region", "Units sold Q1", "Units sold Q2", "Note"},
       kRows,
       {"| REGION | UNI…  | UNI…  |             NOTE             |"}},
      {"row cells cut alike, merged across and down",
       [](Config& c) {
         c.Row.Formatting.MergeMode = kMergeBoth;
         c.Row.Formatting.AutoWrap = kWrapTruncate;
         c.Widths.PerColumn = {{1, 7}, {2, 7}};
       },
       {"Region", "A", "B", "Note"},
       cutAlike,
       {"| North  | sol…  | sol…  | x    |", "|        | sold in Q3    |      |",
        "|        |               | y    |"}},
      {"row cells cut alike, merged down",
       [](Config& c) {
         c.Row.Formatting.MergeMode = kMergeVertical;
         c.Row.Formatting.AutoWrap = kWrapTruncate;
         c.Widths.PerColumn = {{1, 7}, {2, 7}};
       },
       {"Region", "A", "B", "Note"},
       {{"North", "sold in Q1", "sold in Q2", "x"}, {"North", "sold in Q3", "sold in Q2", "x"}},
       {"| North  | sol…  | sol…  | x    |", "|        | sol…  |       |      |"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Config cfg;
    c.set(cfg);
    const Drawn d = testing::DrawBatch(cfg, c.header, c.rows);
    ASSERT_TRUE(d.status.ok()) << d.status.error().message();
    const std::vector<std::string> lines = Lines(d.text);
    auto at = lines.begin();
    for (const std::string& want : c.want) {
      at = std::find(at, lines.end(), want);
      ASSERT_NE(at, lines.end()) << want << "\n" << d.text;
    }
  }
}

// A content limit so small that no column can hold text would be no limit at all; it is refused,
// naming the field.
TEST(LayoutTest, MaxWidthBelowWhatColumnsNeedIsRefused) {
  struct Case {
    int maxWidth;
    bool ok;
  };
  // Four columns with one blank of padding on each side: each needs 3.
  for (const Case c : {Case{11, false}, Case{4, false}, Case{12, true}, Case{200, true}}) {
    SCOPED_TRACE(c.maxWidth);
    Config cfg;
    cfg.MaxWidth = c.maxWidth;
    const Drawn d = testing::DrawBatch(cfg, {"a", "b", "c", "d"}, {{"1", "2", "3", "4"}});
    EXPECT_EQ(d.status.ok(), c.ok) << d.text;
    if (!d.status.ok()) {
      EXPECT_NE(d.status.error().message().find("MaxWidth"), std::string::npos)
          << d.status.error().message();
      EXPECT_EQ(d.text, "");
    }
  }
}

}  // namespace
}  // namespace quorvane::table
