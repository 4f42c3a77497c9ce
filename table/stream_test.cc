/*
 * Drives a table through Start, Append and Close with an in-memory writer and compares the exact
 * text, or the exact error message, after the calls that matter. Start fixes the column widths
 * when the header or the configured widths give them all, otherwise the first row does, and later
 * cells are broken or refused to fit. The tests therefore follow a fixed order: header, Start,
 * rows, footer, Close. The last test checks the section list on which the streaming code relies to
 * tell rows from stored sections.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/internal/sections.h"
#include "table/render/blueprint.h"
#include "table/render/symbols.h"
#include "table/table.h"
#include "table/testing/blueprints.h"

namespace quorvane::table {
namespace {

using Cells = std::vector<std::string>;

// Start and Close refuse a table whose Stream.Enable is off, so the streaming tests build their
// settings from this.
Config Streaming() {
  Config c;
  c.Stream.Enable = true;
  return c;
}

struct Streamed {
  // Declared before the table because members are initialized in this order and the constructor
  // hands the writer to NewTable. Sharing it lets a test read the text between calls.
  std::shared_ptr<render::BufferWriter> out = std::make_shared<render::BufferWriter>();
  std::unique_ptr<Table> table;
  explicit Streamed(const Config& cfg, int style = render::kStyleAscii)
      : table(NewTable(out, WithRenderer(testing::StyleBlueprint(style)), WithConfig(cfg))) {}
};

TEST(StreamTest, RowsAreFittedToTheWidthsFixedAtStart) {
  struct Case {
    const char* name;
    Config cfg;
    Cells header;
    std::vector<Cells> rows;
    Cells footer;
    std::string atStart;  // what Start alone writes
    std::string want;     // the whole table after Close
  };
  Config fixed = Streaming();
  // Widths include the padding. Column 0 takes the global 6 and column 1 its own 4, so with a
  // space on each side the text has room for 4 and 2.
  fixed.Stream.Widths.Global = 6;
  fixed.Stream.Widths.PerColumn = {{1, 4}};
  Config narrow = Streaming();
  // Less the two padding spaces, 3 leaves room for one character, so "xyz" takes three lines.
  narrow.Stream.Widths.Global = 3;
  narrow.Row.Formatting.AutoWrap = kWrapTruncate;
  // Escape sequences take no room: the coloured "12" still fills exactly the 2 columns left in its
  // cell.
  const std::string red = "\x1b[31m", reset = "\x1b[0m";
  // In the first case "name" and "qty" give widths 6 and 5, which is room for 4 and 3. "red apple"
  // becomes "red", "appl", "e", and "12345" becomes "123", "45".
  const std::vector<Case> cases = {
      {"header widths; a longer row word-wraps, only a word longer than its column is broken",
       Streaming(),
       {"name", "qty"},
       {{"apple", "7"}, {"red apple", "12345"}},
       {"sum", "12352"},
       "+------+-----+\n| NAME | QTY |\n",
       "+------+-----+\n"
       "| NAME | QTY |\n"
       "+------+-----+\n"
       "| appl | 7   |\n"
       "| e    |     |\n"
       "| red  | 123 |\n"
       "| appl | 45  |\n"
       "| e    |     |\n"
       "+------+-----+\n"
       "|  sum | 123 |\n"
       "|      |  52 |\n"
       "+------+-----+\n"},
      {"fixed widths, CJK and escape sequences",
       fixed,
       {"名称", "n"},
       {{"茶叶茶叶", red + "12" + reset}, {"ab", "1", "dropped"}},
       {},
       "+------+----+\n| 名称 | N  |\n",
       "+------+----+\n"
       "| 名称 | N  |\n"
       "+------+----+\n"
       "| 茶叶 | " +
           red + "12" + reset +
           " |\n"
           "| 茶叶 |    |\n"
           "| ab   | 1  |\n"
           "+------+----+\n"},
      {"no header and no widths: the first row sets them",
       Streaming(),
       {},
       {{"one", "two"}, {"three", "4"}},
       {},
       "",
       "+-----+-----+\n"
       "| one | two |\n"
       "| thr | 4   |\n"
       "| ee  |     |\n"
       "+-----+-----+\n"},
      {"truncating, no room for the marker beside a character: broken instead",
       narrow,
       {"a", "b"},
       {{"xyz", "1"}},
       {},
       "+---+---+\n| A | B |\n",
       "+---+---+\n"
       "| A | B |\n"
       "+---+---+\n"
       "| x | 1 |\n"
       "| y |   |\n"
       "| z |   |\n"
       "+---+---+\n"},
  };
  for (const testing::TestStyle& style : testing::kTestStyles) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(style.name) + ": " + c.name);
      const std::string want = style.expect(c.want);
      Streamed s(c.cfg, style.style);
      // The header has to be stored before Start, which measures it for the widths. The footer can
      // wait until just before Close, which reads it from the table.
      if (!c.header.empty()) s.table->Header(c.header);
      ASSERT_TRUE(s.table->Start().ok());
      // The line under the header is not part of this text yet; it appears only with the calls
      // that follow.
      EXPECT_EQ(s.out->str(), style.expect(c.atStart));
      for (const Cells& r : c.rows) ASSERT_TRUE(s.table->Append(r).ok());
      if (!c.footer.empty()) s.table->Footer(c.footer);
      ASSERT_TRUE(s.table->Close().ok());
      EXPECT_EQ(s.out->str(), want);
      EXPECT_TRUE(s.table->Rows().empty());  // nothing of a row is kept
    }
  }
}

TEST(StreamTest, WrongCallsAreRefusedNamingTheRightOne) {
  struct Case {
    const char* name;
    bool streaming;
    std::function<Status(Table&)> calls;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"Render on a streaming table", true, [](Table& t) { return t.Render(); },
       "render called in streaming mode; use Start/Append/Close"},
      {"Start on a batch table", false, [](Table& t) { return t.Start(); },
       "Start called on a batch table; use Render, or set Stream.Enable to stream"},
      {"Close on a batch table", false, [](Table& t) { return t.Close(); },
       "Close called on a batch table; use Render"},
      {"Append before Start", true, [](Table& t) { return t.Append({"a"}); },
       "Append called before Start on a streaming table; call Start first"},
      {"Close before Start", true, [](Table& t) { return t.Close(); },
       "Close called before Start; call Start first"},
      {"Start twice", true,
       [](Table& t) {
         (void)t.Start();
         // The first call's result is dropped because only the stream it leaves behind matters:
         // its presence makes this second call fail.
         return t.Start();
       },
       "Start called twice; use Append to add rows and Close to finish"},
      {"Append after Close", true,
       [](Table& t) {
         (void)t.Start();
         (void)t.Close();
         // Close keeps the stream's state, marked closed, so this call is told the table is
         // finished rather than that Start is needed.
         return t.Append({"a"});
       },
       "Append called after Close; the streamed table is finished"},
      {"Header after Start", true,
       [](Table& t) {
         (void)t.Start();
         // A late header is only noted here; the next Append or Close returns the refusal.
         t.Header({"late"});
         return t.Append({"a"});
       },
       "Header called after Start; set the header before Start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Config cfg;
    cfg.Stream.Enable = c.streaming;
    auto t = NewTable(std::make_shared<render::BufferWriter>(), WithConfig(cfg));
    // With a header the widths are fixed at Start. The "Header after Start" case needs that, since
    // a late header is noted only once the stream is fixed.
    t->Header({"h"});
    Status got = c.calls(*t);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().message(), c.error);
  }
}

// A stream's columns cannot widen: a row holding a character wider than its column's room is
// refused whole instead of drawn without it, and the stream goes on.
TEST(StreamTest, CharacterWiderThanItsColumnRefusesTheRow) {
  Config cfg = Streaming();
  // Room for one character in column 1; column 0 gets the same width from its header, "n" plus two
  // padding spaces.
  cfg.Stream.Widths.PerColumn = {{1, 3}};
  Streamed s(cfg);
  s.table->Header({"n", "b"});
  ASSERT_TRUE(s.table->Start().ok());
  ASSERT_TRUE(s.table->Append({"1", "x"}).ok());
  const std::string before = s.out->str();
  // "2" and "a" would fit, but the wide character needs 2 columns where 1 is left, so no cell of
  // the row is drawn. The message says row 2 because one row was drawn before it.
  Status got = s.table->Append({"2", "a汉"});
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error().message(),
            "Append: row 2, column 1 holds a character 2 columns wide, but the column has room "
            "for 1; nothing of the row is written (widen the column with Stream.Widths)");
  EXPECT_EQ(s.out->str(), before);
  // Single-width characters can still be broken over lines, so this row is drawn as "y" above "z".
  ASSERT_TRUE(s.table->Append({"3", "yz"}).ok());
  ASSERT_TRUE(s.table->Close().ok());
  EXPECT_EQ(s.out->str(),
            "+---+---+\n"
            "| N | B |\n"
            "+---+---+\n"
            "| 1 | x |\n"
            "| 3 | y |\n"
            "|   | z |\n"
            "+---+---+\n");
}

// The same holds for the stored header, checked before anything is drawn, and the footer, left
// out of a table that is still closed.
TEST(StreamTest, HeaderOrFooterWiderThanItsColumnIsRefused) {
  Config cfg = Streaming();
  cfg.Stream.Widths.Global = 3;
  {
    Streamed s(cfg);
    s.table->Header({"汉字"});
    Status got = s.table->Start();
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().message(),
              "header, column 0 holds a character 2 columns wide, but the column has room for 1; "
              "nothing is drawn (widen the column with Stream.Widths)");
    // The header is prepared in full before the caption, the top border or any other line is
    // drawn, so a refusal leaves the output empty.
    EXPECT_EQ(s.out->str(), "");
  }
  Streamed s(cfg);
  s.table->Header({"a"});
  ASSERT_TRUE(s.table->Start().ok());
  ASSERT_TRUE(s.table->Append({"1"}).ok());
  s.table->Footer({"汉"});
  // Close both finishes the table and returns the refusal: the bottom border is drawn below the
  // last row, and the error reports the footer left out.
  Status got = s.table->Close();
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error().message(),
            "footer, column 0 holds a character 2 columns wide, but the column has room for 1; "
            "the table is closed without it (widen the column with Stream.Widths)");
  EXPECT_EQ(s.out->str(),
            "+---+\n"
            "| A |\n"
            "+---+\n"
            "| 1 |\n"
            "+---+\n");
}

TEST(StreamTest, StrictColumnsRefusesAnotherCellCount) {
  Config cfg = Streaming();
  // Without this setting a surplus cell is dropped and a missing one is drawn empty.
  cfg.Stream.StrictColumns = true;
  Streamed s(cfg);
  s.table->Header({"a", "b"});
  ASSERT_TRUE(s.table->Start().ok());
  EXPECT_TRUE(s.table->Append({"1", "2"}).ok());
  Status got = s.table->Append({"1", "2", "3"});
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error().message(),
            "row has 3 cells but the table has 2 columns (Stream.StrictColumns)");
  EXPECT_FALSE(s.table->Append({"1"}).ok());
  // Refused rows do not fail the stream, so it still closes normally.
  EXPECT_TRUE(s.table->Close().ok());
}

// A stream's settings are resolved at Start: an option given between Start and Close changes
// nothing of what the stream draws, as a batch pass reads its settings once when it begins.
TEST(StreamTest, OptionsGivenAfterStartChangeNothingUntilClose) {
  // Built on the streaming settings because Close checks Stream.Enable on the table itself, not in
  // the settings resolved at Start.
  Config right = Streaming();
  right.Row.Alignment.Global = "right";
  right.Row.Formatting.AutoWrap = kWrapTruncate;
  // Each option would show if it were read late. The widths 6 and 5 plus three borders make a line
  // of 14 columns, 15 bytes with its newline, so a bound of 8 would refuse the first row.
  const std::vector<std::pair<const char*, Option>> cases = {
      {"a caption below", WithCaption(Caption{"late caption", kCaptionBottomLeft, "", 0})},
      {"another row alignment and wrap mode", WithConfig(right)},
      {"a size bound the rows pass", WithLimits(Limits{8, nullptr})},
      // The stream draws every line with the renderer it started.
      {"another renderer", WithRenderer(testing::StyleBlueprint(render::kStyleLight))},
  };
  // Draws the same table each time, with the option given between Start and the first Append; a
  // null option gives the run the others are compared with.
  const auto draw = [](const Option* late) {
    Streamed s(Streaming());
    s.table->Header({"name", "qty"});
    EXPECT_TRUE(s.table->Start().ok());
    if (late != nullptr) s.table->Options(*late);
    EXPECT_TRUE(s.table->Append({"a", "7"}).ok());
    EXPECT_TRUE(s.table->Append({"apple pie", "12"}).ok());
    EXPECT_TRUE(s.table->Close().ok());
    return s.out->str();
  };
  const std::string plain = draw(nullptr);
  for (const auto& [name, option] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(draw(&option), plain);
  }
}

// A stream draws one section at each Append, the one the table stores nothing for (the rows),
// and every other from what the table stores, once, before or after it; a refusal names the
// section. So the list holds exactly one such section, and every section has its own name.
TEST(SectionsTest, ListHoldsOneRowSectionAndNamedOthers) {
  int appended = 0;
  std::set<std::string_view> names;
  for (const internal::SectionDrawer* section : internal::Sections()) {
    // Both drawing functions are called through these pointers without a check, so each section
    // must supply them.
    EXPECT_TRUE(section->batch != nullptr && section->stream != nullptr) << section->name;
    EXPECT_FALSE(section->name.empty());
    EXPECT_TRUE(names.insert(section->name).second) << section->name << " named twice";
    if (section->given == nullptr) ++appended;
  }
  // The stream takes the first section without stored lines as its row drawer and does not check
  // that one was found. A second such section would be passed over, as it counts neither as before
  // nor as after the rows.
  EXPECT_EQ(appended, 1);
}

}  // namespace
}  // namespace quorvane::table
