#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/internal/table_steps.h"
#include "table/render/blueprint.h"
#include "table/render/symbols.h"
#include "table/table.h"
#include "table/testing/blueprints.h"

namespace quorvane::table {
namespace {

using internal::TableSteps;

using Lines = std::vector<std::string>;

std::string Joined(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

using testing::AsciiBlueprint;

// The quotation board's configuration: rows aligned left, everything else zero.
Config BoardConfig() {
  Config c;
  c.Row.Alignment.Global = "left";
  return c;
}

struct Fixture {
  std::shared_ptr<render::BufferWriter> out = std::make_shared<render::BufferWriter>();
  std::unique_ptr<Table> table = NewWriter(out);
};

// The board's order of calls: header under the defaults, then the options, then the rows.
Fixture Board(const std::vector<std::string>& titles, const std::vector<Lines>& rows) {
  Fixture f;
  f.table->Header(titles);
  f.table->Options(WithRenderer(AsciiBlueprint()), WithConfig(BoardConfig()));
  for (const auto& r : rows) (void)f.table->Append(r);
  return f;
}

const std::vector<std::string> kBoardTitles = {
    "币种", "缩写", "现汇买入价", "现钞买入价", "现汇卖出价", "现钞卖出价", "发布时间"};

TEST(RenderTest, ExamplesComeOutByteForByte) {
  struct Case {
    const char* name;
    std::vector<std::string> titles;
    std::vector<Lines> rows;
    Lines want;
  };
  const Case cases[] = {
      {"id and value",
       {"id", "value"},
       {{"1", "abc"}, {"22", "x"}},
       {"+----+-------+", "| ID | VALUE |", "+----+-------+", "| 1  | abc   |", "| 22 | x     |",
        "+----+-------+"}},
      {"blank continuation line skipped",
       {"k", "v"},
       {{"a\n\nb", "c"}},
       {"+---+---+", "| K | V |", "+---+---+", "| a | c |", "| b |   |", "+---+---+"}},
      {"two quotation records",
       kBoardTitles,
       {{"美元", "USD", "709.23", "709.23", "712.21", "712.21", "2025-11-04 10:30:00"},
        {"日元", "JPY", "4.6012", "4.6012", "4.6320", "4.6320", "2025-11-04 10:30:00"}},
       {"+------+------+------------+------------+------------+------------+-------------------"
        "--+",
        "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 |      发布时间       |",
        "+------+------+------------+------------+------------+------------+-------------------"
        "--+",
        "| 美元 | USD  | 709.23     | 709.23     | 712.21     | 712.21     | 2025-11-04 10:30:00 |",
        "| 日元 | JPY  | 4.6012     | 4.6012     | 4.6320     | 4.6320     | 2025-11-04 10:30:00 |",
        "+------+------+------------+------------+------------+------------+-------------------"
        "--+"}},
      {"empty board: header alone",
       kBoardTitles,
       {},
       {"+------+------+------------+------------+------------+------------+----------+",
        "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 | 发布时间 |",
        "+------+------+------------+------------+------------+------------+----------+"}},
  };
  for (const Case& c : cases) {
    Fixture f = Board(c.titles, c.rows);
    EXPECT_TRUE(f.table->Render().ok()) << c.name;
    EXPECT_EQ(f.out->str(), Joined(c.want)) << c.name;
  }
}

TEST(RenderTest, SectionEdgeCases) {
  struct Case {
    const char* name;
    std::vector<std::string> titles;  // empty: no Header call
    std::vector<Lines> rows;
    Lines want;
  };
  const Case cases[] = {
      {"rows only: the row section draws the top border",
       {},
       {{"a", "bb"}},
       {"+---+----+", "| a | bb |", "+---+----+"}},
      {"neither header nor rows: nothing", {}, {}, {}},
      {"short row padded, long row widens the table",
       {"ha", "hb"},
       {{"x"}, {"1", "2", "33"}},
       {"+----+----+----+", "| HA | HB |    |", "+----+----+----+", "| x  |    |    |",
        "| 1  | 2  | 33 |", "+----+----+----+"}},
      {"row of no cells draws no line",
       {"h"},
       {{}, {"v"}},
       {"+---+", "| H |", "+---+", "| v |", "+---+"}},
      // Rows are untrimmed under the board's settings, so blanks are content.
      {"blank-only continuation line is drawn when trimming is off",
       {"k"},
       {{"a\n \nb"}},
       {"+---+", "| K |", "+---+", "| a |", "|   |", "| b |", "+---+"}},
      {"blank last line skipped, bottom border still drawn",
       {"k"},
       {{"a\n"}},
       {"+---+", "| K |", "+---+", "| a |", "+---+"}},
      {"blank first line of a row is drawn",
       {"k"},
       {{"\na"}},
       {"+---+", "| K |", "+---+", "|   |", "| a |", "+---+"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    if (!c.titles.empty()) f.table->Header(c.titles);
    f.table->Options(WithRenderer(AsciiBlueprint()), WithConfig(BoardConfig()));
    for (const auto& r : c.rows) (void)f.table->Append(r);
    EXPECT_TRUE(f.table->Render().ok()) << c.name;
    EXPECT_EQ(f.out->str(), Joined(c.want)) << c.name;
  }
}

TEST(RenderTest, DefaultsTrimAndSkipBlankContinuationLines) {
  Fixture f;
  f.table->Options(WithRenderer(AsciiBlueprint()));
  (void)f.table->Append(std::vector<std::string>{" a \n  \n b"});
  EXPECT_TRUE(f.table->Render().ok());
  // Only the ends of the whole cell are trimmed: the last line keeps its leading blank.
  EXPECT_EQ(f.out->str(), Joined({"+----+", "| a  |", "|  b |", "+----+"}));
}

TEST(RenderTest, SecondPassKeepsWiderColumnsAfterNarrowerHeader) {
  Fixture f = Board({"long title"}, {{"x"}});
  ASSERT_TRUE(f.table->Render().ok());
  const std::string first = f.out->str();
  f.out->Clear();
  f.table->Header(std::vector<std::string>{"t"});
  ASSERT_TRUE(f.table->Render().ok());
  EXPECT_EQ(first, Joined({"+------------+", "| LONG TITLE |", "+------------+", "| x          |",
                           "+------------+"}));
  EXPECT_EQ(f.out->str(), Joined({"+------------+", "|     T      |", "+------------+",
                                  "| x          |", "+------------+"}));
}

TEST(RenderTest, RenderingTwiceWritesTheSameTable) {
  Fixture f = Board({"a", "b"}, {{"1", "22"}});
  ASSERT_TRUE(f.table->Render().ok());
  const std::string once = f.out->str();
  ASSERT_TRUE(f.table->Render().ok());
  EXPECT_EQ(f.out->str(), once + once);
}

TEST(RenderTest, StreamingModeDrawsNothing) {
  Fixture f = Board({"a"}, {{"1"}});
  Config c;
  c.Stream.Enable = true;
  f.table->Options(WithConfig(c));
  const Status s = f.table->Render();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message(), "render called in streaming mode; use Start/Append/Close");
  EXPECT_EQ(f.out->str(), "");
}

TEST(RenderTest, ColumnCountIsFrozenOnlyDuringAPass) {
  Fixture f = Board({"a", "b"}, {{"1", "2"}});
  ASSERT_TRUE(f.table->Render().ok());
  (void)f.table->Append({"1", "2", "3"});
  EXPECT_EQ(TableSteps::buildAligns(*f.table, f.table->CurrentConfig().Row).Size(), 3);
}

TEST(RenderTest, GlobalWidthShrinksColumnsAndWrapsRows) {
  Fixture f;
  Config c;
  c.Widths.Global = 13;
  f.table->Options(WithRenderer(AsciiBlueprint()), WithConfig(c));
  f.table->Header({"a", "b"});
  (void)f.table->Append({"xx", "one two three"});
  ASSERT_TRUE(f.table->Render().ok());
  // Rows are wrapped to 13 minus padding first: "one two" / "three", natural widths 4 and 9.
  // With one separator that is 14 > 13, so the 12 columns left are shared: the header cannot
  // wrap, its widths 3 and 3 are the minimums, and the remaining 6 go 1 : 5. A line that no
  // longer fits its column is wrapped again there, so no word is lost.
  EXPECT_EQ(f.out->str(),
            Joined({"+----+--------+", "| A  |   B    |", "+----+--------+", "| xx | one    |",
                    "|    | two    |", "|    | three  |", "+----+--------+"}));
}

// Records what the table asks of its renderer, one summary line per call.
class RecordingRenderer final : public render::Renderer {
 public:
  std::vector<std::string> calls;
  Status startError, closeError;
  render::Rendition rendition = AsciiBlueprint()->Config();

  Status Close() override {
    calls.push_back("Close");
    return closeError;
  }
  render::Rendition Config() const override { return rendition; }
  void Footer(std::span<const std::vector<std::string>>, const render::Formatting& f) override {
    calls.push_back("Footer " + Describe(f));
  }
  void Header(std::span<const std::vector<std::string>> lines,
              const render::Formatting& f) override {
    calls.push_back("Header " + Describe(f) + " text=" + Join(lines[0]));
  }
  void Line(const render::Formatting& f) override { calls.push_back("Line " + Describe(f)); }
  void Logger(std::shared_ptr<render::Logger>) override {}
  void Row(std::span<const std::string> row, const render::Formatting& f) override {
    calls.push_back("Row " + Describe(f) + " text=" + Join(row));
  }
  Status Start(std::shared_ptr<render::Writer>) override {
    calls.push_back("Start");
    return startError;
  }

 private:
  static std::string Join(std::span<const std::string> cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + cells[i];
    return out;
  }
  // Cells as data[/align][:width]; "-" for an empty map.
  static std::string Cells(const render::ColumnMap<render::CellContext>& m) {
    if (m.Empty()) return "-";
    std::string out;
    for (int i = 0; i < m.End(); ++i) {
      const render::CellContext* c = m.Find(i);
      if (!out.empty()) out += ",";
      if (!c) continue;
      out += std::string(c->Data);
      if (!c->Align.empty()) out += "/" + c->Align;
      if (c->Width) out += ":" + std::to_string(c->Width);
      if (!c->Padding.Left.empty()) out += "p";
    }
    return out;
  }
  static std::string Widths(const render::ColumnMap<int>& m) {
    std::string out;
    for (int i = 0; i < m.End(); ++i) out += (i ? "," : "") + std::to_string(m.Get(i));
    return out.empty() ? "-" : out;
  }
  static std::string Describe(const render::Formatting& f) {
    return f.Row.Position + " " + f.Row.Location + " L" + std::to_string(f.Level) +
           (f.IsSubRow ? " sub" : "") + (f.HasFooter ? " footer" : "") +
           " cur=" + Cells(f.Row.Current) + " prev=" + Cells(f.Row.Previous) +
           " next=" + Cells(f.Row.Next) + " w=" + Widths(f.Row.Widths) +
           " nw=" + Widths(f.NormalizedWidths);
  }
};

TEST(RenderTest, LineContextsHandedToTheRenderer) {
  auto rec = std::make_shared<RecordingRenderer>();
  auto t = NewWriter(std::make_shared<render::BufferWriter>());
  t->Header({"id", "v"});
  t->Options(WithRenderer(rec), WithConfig(BoardConfig()));
  (void)t->Append({"1", "a\nb"});
  (void)t->Append({"22"});
  ASSERT_TRUE(t->Render().ok());
  const std::vector<std::string> want = {
      "Start",
      "Line header first L0 cur=- prev=- next=ID,V w=4,3 nw=-",
      "Header header first L0 cur=ID/center:4p,V/center:3p prev=- next=1:4,a:3 w=4,3 nw=4,3 "
      "text=ID,V",
      "Line header middle L1 cur=ID/center:4p,V/center:3p prev=- next=1/left:4p,a/left:3p "
      "w=4,3 nw=-",
      "Row row middle L1 cur=1/left:4p,a/left:3p prev=ID:4,V:3 next=:4,b:3 w=4,3 nw=4,3 "
      "text=1,a",
      "Row row middle L1 sub cur=/left:4p,b/left:3p prev=1:4,a:3 next=22:4,:3 w=4,3 nw=4,3 "
      "text=,b",
      "Row row end L1 cur=22/left:4p,/left:3p prev=:4,b:3 next=- w=4,3 nw=4,3 text=22,",
      "Line row end L2 cur=22/left:4p,/left:3p prev=:4,b:3 next=- w=4,3 nw=-",
      "Close",
  };
  EXPECT_EQ(rec->calls, want);
}

// A neighbour is the prepared line next to a line, drawn or not: a row without lines has no line
// to lend, so the rows on either side of it see no neighbour there, and separators and the bottom
// border around it get no cells from it.
TEST(RenderTest, NeighboursStopAtARowWithoutLines) {
  auto rec = std::make_shared<RecordingRenderer>();
  rec->rendition.Settings.Separators.BetweenRows = State::kOn;
  auto t = NewWriter(std::make_shared<render::BufferWriter>());
  t->Header({"h"});
  t->Options(WithRenderer(rec), WithConfig(BoardConfig()));
  (void)t->Append({"a\n"});
  (void)t->Append(std::vector<std::string>{});
  (void)t->Append({"b"});
  (void)t->Append(std::vector<std::string>{});
  ASSERT_TRUE(t->Render().ok());
  const std::vector<std::string> want = {
      "Start",
      "Line header first L0 cur=- prev=- next=H w=3 nw=-",
      "Header header first L0 cur=H/center:3p prev=- next=a:3 w=3 nw=3 text=H",
      "Line header middle L1 cur=H/center:3p prev=- next=a/left:3p w=3 nw=-",
      "Row row middle L1 cur=a/left:3p prev=H:3 next=:3 w=3 nw=3 text=a",
      // The blank second line of the first row is skipped, yet it is the row's last line.
      "Line row middle L1 cur=/left:3p prev=a:3 next=/left:3p w=3 nw=-",
      "Line row middle L1 cur=/left:3p prev=:3 next=b/left:3p w=3 nw=-",
      "Row row middle L1 cur=b/left:3p prev=- next=- w=3 nw=3 text=b",
      "Line row middle L1 cur=b/left:3p prev=- next=/left:3p w=3 nw=-",
      "Line row end L2 cur=/left:3p prev=b:3 next=- w=3 nw=-",
      "Close",
  };
  EXPECT_EQ(rec->calls, want);
}

TEST(RenderTest, RendererFailuresAreWrapped) {
  auto rec = std::make_shared<RecordingRenderer>();
  rec->startError = Error("no stream");
  auto t = NewWriter(std::make_shared<render::BufferWriter>());
  t->Options(WithRenderer(rec));
  (void)t->Append({"x"});
  Status s = t->Render();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message(), "renderer start failed: no stream");
  ASSERT_NE(s.error().cause(), nullptr);
  EXPECT_EQ(s.error().cause()->message(), "no stream");
  EXPECT_EQ(rec->calls, std::vector<std::string>{"Start"});  // no section, no Close
  (void)t->Append({"x", "y"});  // the failed pass left the column count free
  EXPECT_EQ(TableSteps::buildAligns(*t, t->CurrentConfig().Row).Size(), 2);

  rec->startError = OkStatus();
  rec->closeError = Error("flush");
  rec->calls.clear();
  s = t->Render();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message(), "renderer close failed: flush");
  EXPECT_EQ(rec->calls.back(), "Close");
}

}  // namespace
}  // namespace quorvane::table
