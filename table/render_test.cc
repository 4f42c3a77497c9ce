/*
 * Renders small tables and checks either the text that comes out or the calls the renderer
 * receives. For text, Board builds a Fixture with a memory buffer, a renderer style and rows, and
 * Joined turns a list of expected lines into the buffer's form. For calls, RecordingRenderer takes
 * the renderer's place and notes each drawing call as one summary line. Further tests cover state
 * carried from one Render to the next, width limits, streaming mode and failures at start and
 * close.
 */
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

// Every line gets a line feed, the last one included, as in the rendered text. An empty list gives
// an empty string, which is the expected output of a table that draws nothing.
std::string Joined(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

using testing::AsciiBlueprint;

// The quotation board's configuration: rows aligned left, everything else zero.
Config BoardConfig() {
  // Only the row section's alignment is named, which is why the expected tables show titles
  // centered over left-aligned cells.
  Config c;
  c.Row.Alignment.Global = "left";
  return c;
}

struct Fixture {
  // `out` must stay declared before `table`: members are initialised in declaration order, and the
  // table's initialiser uses it. Keeping the buffer here lets a test read the text after Render.
  std::shared_ptr<render::BufferWriter> out = std::make_shared<render::BufferWriter>();
  std::unique_ptr<Table> table = NewWriter(out);
};

// The board's order of calls: header under the defaults, then the options, then the rows.
Fixture Board(const std::vector<std::string>& titles, const std::vector<Lines>& rows,
              int style = render::kStyleAscii) {
  // The renderer and the configuration arrive after the titles but before the first row, so the
  // rows are appended under the board's settings while the titles are not.
  Fixture f;
  f.table->Header(titles);
  f.table->Options(WithRenderer(testing::StyleBlueprint(style)), WithConfig(BoardConfig()));
  for (const auto& r : rows) (void)f.table->Append(r);
  return f;
}

// Column widths follow display width and not characters or bytes: a title of five Chinese
// characters takes 10 columns, 12 with a blank on each side, hence the 12 dashes in the expected
// borders. The last column is 10 wide under its title alone and 21 once it holds a 19-character
// timestamp.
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
  // The expected tables are written once in ASCII; style.expect turns that text into what the
  // style under test should produce, so a new case runs under every test style.
  for (const testing::TestStyle& style : testing::kTestStyles) {
    for (const Case& c : cases) {
      Fixture f = Board(c.titles, c.rows, style.style);
      EXPECT_TRUE(f.table->Render().ok()) << c.name;
      // Compares the whole buffer, so a missing border, an extra blank or a lost final line feed
      // fails the case.
      EXPECT_EQ(f.out->str(), style.expect(Joined(c.want))) << style.name << ": " << c.name;
    }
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
  for (const testing::TestStyle& style : testing::kTestStyles) {
    for (const Case& c : cases) {
      // Built by hand because Board calls Header for every list of titles, and some cases need a
      // table on which it was never called.
      Fixture f;
      if (!c.titles.empty()) f.table->Header(c.titles);
      f.table->Options(WithRenderer(testing::StyleBlueprint(style.style)),
                       WithConfig(BoardConfig()));
      for (const auto& r : c.rows) (void)f.table->Append(r);
      EXPECT_TRUE(f.table->Render().ok()) << c.name;
      // The case with neither header nor rows expects an empty buffer, although Render still
      // reports success.
      EXPECT_EQ(f.out->str(), style.expect(Joined(c.want))) << style.name << ": " << c.name;
    }
  }
}

TEST(RenderTest, DefaultsTrimAndSkipBlankContinuationLines) {
  Fixture f;
  // No BoardConfig here, so the default trimming stays in force. The cell becomes "a ", a blank
  // line and " b"; the blank line is dropped, and two columns of text with two of padding give the
  // 4 dashes.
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
  // Without clearing, the second comparison would see both tables, since the buffer appends.
  f.out->Clear();
  f.table->Header(std::vector<std::string>{"t"});
  ASSERT_TRUE(f.table->Render().ok());
  EXPECT_EQ(first, Joined({"+------------+", "| LONG TITLE |", "+------------+", "| x          |",
                           "+------------+"}));
  // "LONG TITLE" needs 10 columns and 2 of padding. The new title would need just 3, yet the
  // column stays 12 wide: widths found in one pass are a lower bound for the next here.
  EXPECT_EQ(f.out->str(), Joined({"+------------+", "|     T      |", "+------------+",
                                  "| x          |", "+------------+"}));
}

TEST(RenderTest, RenderingTwiceWritesTheSameTable) {
  Fixture f = Board({"a", "b"}, {{"1", "22"}});
  ASSERT_TRUE(f.table->Render().ok());
  const std::string once = f.out->str();
  ASSERT_TRUE(f.table->Render().ok());
  // The buffer is not cleared between the passes, so the second must append exactly the same bytes
  // as the first.
  EXPECT_EQ(f.out->str(), once + once);
}

TEST(RenderTest, StreamingModeDrawsNothing) {
  Fixture f = Board({"a"}, {{"1"}});
  Config c;
  c.Stream.Enable = true;
  // Applied on top of the board's options once the table already has a header and a row, so there
  // is content that could have been drawn.
  f.table->Options(WithConfig(c));
  const Status s = f.table->Render();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message(), "render called in streaming mode; use Start/Append/Close");
  // The refusal must come before the first line: an error after a border had been written would
  // leave half a table behind.
  EXPECT_EQ(f.out->str(), "");
}

TEST(RenderTest, ColumnCountIsFrozenOnlyDuringAPass) {
  Fixture f = Board({"a", "b"}, {{"1", "2"}});
  ASSERT_TRUE(f.table->Render().ok());
  (void)f.table->Append({"1", "2", "3"});
  // The number of alignments serves as a probe for the column count. The pass ran with two
  // columns; the wider row added afterwards must raise it to three, which fails if the count stays
  // frozen once Render returns.
  EXPECT_EQ(TableSteps::buildAligns(*f.table, f.table->CurrentConfig().Row).Size(), 3);
}

TEST(RenderTest, GlobalWidthShrinksColumnsAndWrapsRows) {
  Fixture f;
  Config c;
  // The limit covers the columns and the separator between them but not the outer borders: 4 + 1 +
  // 8 is 13, while the printed lines are 15 wide. In the second column 8 less 2 of padding leaves
  // 6, too few for the 7 of "one two", which is why it is split again.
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
  // Both start out ok. A test sets one to make that call fail, and may change it between two
  // passes over the same table.
  Status startError, closeError;
  // The table asks for this configuration, so it starts as a real renderer's and a test may switch
  // single settings, such as separators between rows, before Render.
  render::Rendition rendition = AsciiBlueprint()->Config();

  Status Close() override {
    // Noted before the outcome is returned, so a failing Close still appears in the list; Start
    // does the same.
    calls.push_back("Close");
    return closeError;
  }
  render::Rendition Config() const override { return rendition; }
  void Footer(const render::Formatting& f) override { calls.push_back("Footer " + Describe(f)); }
  void Header(const render::Formatting& f) override { calls.push_back("Header " + Describe(f)); }
  void Line(const render::Formatting& f) override { calls.push_back("Line " + Describe(f)); }
  // Leaves no entry, so the expected lists hold no line for it.
  void Logger(std::shared_ptr<render::Logger>) override {}
  void Row(const render::Formatting& f) override { calls.push_back("Row " + Describe(f)); }
  Status Start(std::shared_ptr<render::Writer>) override {
    calls.push_back("Start");
    return startError;
  }

 private:
  // Cells as data[/align][+p when padded]; "-" for an empty map.
  static std::string Cells(const render::ColumnMap<render::CellContext>& m) {
    // Tells a missing line from one whose cells are empty: the first prints "-", the second prints
    // nothing after the equals sign. The neighbour test depends on this difference.
    if (m.Empty()) return "-";
    std::string out;
    for (int i = 0; i < m.End(); ++i) {
      const render::CellContext* c = m.Find(i);
      if (i > 0) out += ",";
      // A column without an entry keeps its comma, so the later cells stay in their places.
      if (!c) continue;
      // The text is copied here because the view in the context need only stay valid during the
      // call, while the list is read after Render.
      out += std::string(c->Data);
      // Left out when unset, which separates full cells from bare neighbours: the current line
      // shows "ID/center+p", while the header as the previous line of a row shows just "ID".
      if (c->Align != render::TextAlign::kUnset) out += "/" + std::string(render::NameOf(c->Align));
      if (!c->Padding.Left.empty()) out += "+p";
    }
    return out;
  }
  static std::string Widths(const render::ColumnMap<int>& m) {
    std::string out;
    for (int i = 0; i < m.End(); ++i) out += (i ? "," : "") + std::to_string(m.Get(i));
    return out.empty() ? "-" : out;
  }
  static std::string Describe(const render::Formatting& f) {
    // The level is printed as its number: L0 for header, L1 for body, L2 for footer. The word
    // "footer" after it comes from HasFooter and not from the line's position.
    return std::string(render::NameOf(f.Row.Position)) + " " +
           std::string(render::NameOf(f.Row.Location)) + " L" + std::to_string(f.Level) +
           (f.HasFooter ? " footer" : "") + " cur=" + Cells(f.Row.Current) +
           " prev=" + Cells(f.Row.Previous) + " next=" + Cells(f.Row.Next) +
           " w=" + Widths(f.Row.Widths);
  }
};

TEST(RenderTest, LineContextsHandedToTheRenderer) {
  auto rec = std::make_shared<RecordingRenderer>();
  auto t = NewWriter(std::make_shared<render::BufferWriter>());
  t->Header({"id", "v"});
  t->Options(WithRenderer(rec), WithConfig(BoardConfig()));
  (void)t->Append({"1", "a\nb"});
  (void)t->Append({"22"});
  // "ID" and "V" with two columns of padding give the widths 4 and 3. The cell "a\nb" makes the
  // first row two lines, and the short row "22" is filled up with an empty cell, shown as "22,".
  // The bottom border carries level L2 although its position is still row and there is no footer.
  ASSERT_TRUE(t->Render().ok());
  const std::vector<std::string> want = {
      "Start",
      "Line header first L0 cur=- prev=- next=ID,V w=4,3",
      "Header header first L0 cur=ID/center+p,V/center+p prev=- next=1,a w=4,3",
      "Line header middle L1 cur=ID/center+p,V/center+p prev=- next=1/left+p,a/left+p w=4,3",
      "Row row middle L1 cur=1/left+p,a/left+p prev=ID,V next=,b w=4,3",
      "Row row middle L1 cur=/left+p,b/left+p prev=1,a next=22, w=4,3",
      "Row row end L1 cur=22/left+p,/left+p prev=,b next=- w=4,3",
      "Line row end L2 cur=22/left+p,/left+p prev=,b next=- w=4,3",
      "Close",
  };
  EXPECT_EQ(rec->calls, want);
}

// A neighbour is the prepared line next to a line, drawn or not: a row without lines has no line
// to lend, so the rows on either side of it see no neighbour there, and separators and the bottom
// border around it get no cells from it.
TEST(RenderTest, NeighboursStopAtARowWithoutLines) {
  auto rec = std::make_shared<RecordingRenderer>();
  // Must be set before Render. It adds a border line between neighbouring rows, three for these
  // four rows, and those lines show which cells each side lends.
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
      "Line header first L0 cur=- prev=- next=H w=3",
      "Header header first L0 cur=H/center+p prev=- next=a w=3",
      "Line header middle L1 cur=H/center+p prev=- next=a/left+p w=3",
      "Row row middle L1 cur=a/left+p prev=H next= w=3",
      // The blank second line of the first row is skipped, yet it is the row's last line.
      "Line row middle L1 cur=/left+p prev=a next=/left+p w=3",
      "Line row middle L1 cur=/left+p prev= next=b/left+p w=3",
      "Row row middle L1 cur=b/left+p prev=- next=- w=3",
      "Line row middle L1 cur=b/left+p prev=- next=/left+p w=3",
      "Line row end L2 cur=/left+p prev=b next=- w=3",
      "Close",
  };
  // The lines for "b" are the point of the test: it prints prev=- and next=- because a row without
  // lines stands on either side, whereas the separators around it still carry an empty, padded
  // cell for those rows.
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
  // The table puts its own words in front of the renderer's message and keeps the original error
  // as the cause, so a caller can still reach the plain "no stream".
  EXPECT_EQ(s.error().message(), "renderer start failed: no stream");
  ASSERT_NE(s.error().cause(), nullptr);
  EXPECT_EQ(s.error().cause()->message(), "no stream");
  EXPECT_EQ(rec->calls, std::vector<std::string>{"Start"});  // no section, no Close
  (void)t->Append({"x", "y"});  // the failed pass left the column count free
  EXPECT_EQ(TableSteps::buildAligns(*t, t->CurrentConfig().Row).Size(), 2);

  // The same table and renderer go through a second pass, which shows that a failed start does not
  // block later renders. Clearing the calls removes the first pass's "Start".
  rec->startError = OkStatus();
  rec->closeError = Error("flush");
  rec->calls.clear();
  s = t->Render();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message(), "renderer close failed: flush");
  // Close is the last call even when it fails: nothing is drawn after it.
  EXPECT_EQ(rec->calls.back(), "Close");
}

}  // namespace
}  // namespace quorvane::table
