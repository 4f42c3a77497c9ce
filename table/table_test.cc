/*
 * Checks how values of many types become cell text, how Append and Header store that text, and how
 * options change a configuration already in place. The tables write to memory, and most cases
 * never render: they read the stored state back through Rows, HeaderLines and CurrentConfig, so
 * conversion and storage are judged apart from drawing. The small local types each reach their
 * text by a different route: a String method, a stream operator or a TableFields function. Only
 * the trace and grapheme cases compare drawn output.
 */
#include "table/table.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "table/render/blueprint.h"
#include "table/render/symbols.h"

namespace quorvane::table {
namespace {

// The writer is handed over and not kept, so a test that compares the drawing makes its own and
// holds on to the pointer.
std::unique_ptr<Table> NewBuffered() { return NewWriter(std::make_shared<render::BufferWriter>()); }

struct Money {
  int cents;
  std::string String() const {
    return std::to_string(cents / 100) + "." + std::to_string(cents % 100);
  }
};

struct Point {
  int x, y;
};
// Must stay in the namespace of Point, since argument-dependent lookup is how the conversion finds
// it.
std::ostream& operator<<(std::ostream& os, const Point& p) { return os << p.x << "," << p.y; }

struct Quote {
  std::string currency;
  double rate;
};
// Gives a record one cell per field, in this order; the names matter only when a header is taken
// from the record.
std::vector<RecordField> TableFields(const Quote& q) {
  return {{"currency_name", q.currency}, {"rate", convertToString(q.rate)}};
}

TEST(ConvertToStringTest, Values) {
  // Typed null pointers, unlike the bare nullptr below, still carry the type they point to; all of
  // them must give empty text.
  const char* nullText = nullptr;
  const int* nullInt = nullptr;
  const int seven = 7;
  EXPECT_EQ(convertToString(0.1), "0.1");
  // Large values are written out in full, without an exponent.
  EXPECT_EQ(convertToString(1e21), "1000000000000000000000");
  // The float has to be converted as a float: widened to double first, it would print as
  // 0.10000000149011612.
  EXPECT_EQ(convertToString(0.1f), "0.1");
  EXPECT_EQ(convertToString(-0.0), "-0");
  EXPECT_EQ(convertToString(-42LL), "-42");
  // The largest 64-bit value; a detour through a signed type would turn it into -1.
  EXPECT_EQ(convertToString(std::uint64_t{18446744073709551615u}), "18446744073709551615");
  EXPECT_EQ(convertToString(true), "true");
  EXPECT_EQ(convertToString(std::string_view("x")), "x");
  EXPECT_EQ(convertToString(nullText), "");
  EXPECT_EQ(convertToString(nullInt), "");
  EXPECT_EQ(convertToString(&seven), "7");
  EXPECT_EQ(convertToString(nullptr), "");
  EXPECT_EQ(convertToString(std::optional<int>()), "");
  EXPECT_EQ(convertToString(std::optional<double>(2.5)), "2.5");
  EXPECT_EQ(convertToString(std::vector<std::uint8_t>{'h', 'i'}), "hi");
  EXPECT_EQ(convertToString(Error("boom")), "boom");
  EXPECT_EQ(convertToString(Money{1250}), "12.50");
  EXPECT_EQ(convertToString(Point{1, 2}), "1,2");
}

TEST(ConvertToStringTest, StreamsGiveTheirFirst512Bytes) {
  std::istringstream shortStream("abc");
  EXPECT_EQ(convertToString(shortStream), "abc");
  // Of the 600 bytes 512 are kept, and the ellipsis comes on top of them, so it shows that
  // something was cut.
  std::istringstream longStream(std::string(600, 'z'));
  EXPECT_EQ(convertToString(longStream), std::string(512, 'z') + "…");
}

TEST(AppendTest, ValueShapes) {
  auto t = NewBuffered();
  (void)t->Append(std::vector<std::string>{"a", "b"});
  (void)t->Append("x", 1, 2.5, true);
  (void)t->Append(std::vector<std::uint8_t>{1, 2});           // the whole value: one cell per byte
  (void)t->Append(std::vector<std::uint8_t>{'h', 'i'}, "y");  // one value among several: its text
  (void)t->Append(std::vector<double>{0.1, 3});
  (void)t->Append(std::vector<bool>{true, false});
  (void)t->Append(Money{5});
  (void)t->Append(Quote{"USD", 7.5});
  const Quote* none = nullptr;
  (void)t->Append(none);
  (void)t->Append();
  // One inner list per Append above, in call order. A null record pointer still gives one empty
  // cell, while Append without arguments gives a row with no cells.
  const std::vector<std::vector<std::string>> want = {{"a", "b"},   {"x", "1", "2.5", "true"},
                                                      {"1", "2"},   {"hi", "y"},
                                                      {"0.1", "3"}, {"true", "false"},
                                                      {"0.5"},      {"USD", "7.5"},
                                                      {""},         {}};
  EXPECT_EQ(t->Rows(), want);
}

TEST(AppendTest, StoresTheCallersListAsGiven) {
  auto t = NewBuffered();
  (void)t->Append(std::vector<std::string>{" untrimmed "});
  // The blanks survive although TrimSpace is on by default: trimming does not touch the stored
  // row.
  EXPECT_EQ(t->Rows().back(), std::vector<std::string>{" untrimmed "});
}

// The rows' text lives in large shared blocks: every row reads back whole after many more,
// across block ends, with empty cells and cells larger than a block.
TEST(AppendTest, ManyRowsReadBackWhole) {
  auto t = NewBuffered();
  std::vector<std::vector<std::string>> want;
  for (int i = 0; i < 3000; ++i) {
    std::vector<std::string> row = {std::to_string(i), "",
                                    std::string(static_cast<size_t>(i % 97), 'x'),
                                    "人民币" + std::to_string(i * 7)};
    // Rows 999, 1999 and 2999 get an extra cell of 70999, 71999 and 72999 bytes.
    if (i % 1000 == 999) row.push_back(std::string(70000 + static_cast<size_t>(i), 'w'));
    // Alternates between owned strings and views. The views point into `row`, which is moved away
    // below, so the table has to copy the bytes during Append.
    if (i % 2 == 0) {
      (void)t->Append(row);
    } else {
      (void)t->Append(std::vector<std::string_view>(row.begin(), row.end()));
    }
    want.push_back(std::move(row));
  }
  (void)t->Append({"last", "row"});
  want.push_back({"last", "row"});
  EXPECT_EQ(t->RowCount(), want.size());
  EXPECT_EQ(t->Rows(), want);
}

TEST(AppendTest, FiltersApplyToConvertedCells) {
  Config c;
  c.Row.Filter.Global = [](std::vector<std::string> cells) {
    cells.push_back("added");
    return cells;
  };
  // Filters go by column index: a null entry leaves its cell alone, and the fourth has no cell to
  // work on, as the row ends at three even with "added".
  c.Row.Filter.PerColumn = {[](std::string s) { return "<" + s + ">"; }, nullptr, nullptr,
                            [](std::string) { return std::string("never"); }};
  auto t = NewTable(std::make_shared<render::BufferWriter>(), WithConfig(c));
  (void)t->Append("a", "b");
  EXPECT_EQ(t->Rows().back(), (std::vector<std::string>{"<a>", "b", "added"}));
}

TEST(AppendTest, RecordSuppliesTheHeaderWhenAsked) {
  Config c;
  c.Behavior.Structs.AutoHeader = State::kOn;
  auto t = NewTable(std::make_shared<render::BufferWriter>(), WithConfig(c));
  (void)t->Append(Quote{"EUR", 8});
  (void)t->Append(Quote{"JPY", 4});
  // The field name goes through title formatting, and the second record adds no further header
  // line.
  EXPECT_EQ(t->HeaderLines(), (OwnedLines{{"CURRENCY NAME", "RATE"}}));
  EXPECT_EQ(t->Rows().size(), 2u);
}

TEST(AppendTest, StringerConvertsItsTypeOnly) {
  auto t =
      NewTable(std::make_shared<render::BufferWriter>(), WithStringer<Point>([](const Point& p) {
                 return std::vector<std::string>{std::to_string(p.x), std::to_string(p.y)};
               }));
  (void)t->Append(Point{3, 4});
  (void)t->Append(Point{5, 6});
  (void)t->Append(Money{100});
  // Money is not a Point, so it passes by the stringer and keeps its single cell.
  EXPECT_EQ(t->Rows(), (std::vector<std::vector<std::string>>{{"3", "4"}, {"5", "6"}, {"1.0"}}));
}

TEST(HeaderTest, FormsAndReplacement) {
  auto t = NewBuffered();
  t->Header(std::vector<std::string>{"a", "b", "c"});
  EXPECT_EQ(t->HeaderLines(), (OwnedLines{{"A", "B", "C"}}));
  t->Header("a", "b", "c");
  EXPECT_EQ(t->HeaderLines(), (OwnedLines{{"A", "B", "C"}}));
  // Each call replaces the earlier titles, so one title is left here and not four.
  t->Header({"only"});
  EXPECT_EQ(t->HeaderLines(), (OwnedLines{{"ONLY"}}));
  t->Header(7);
  EXPECT_EQ(t->HeaderLines(), (OwnedLines{{"7"}}));
}

TEST(HeaderTest, HiddenHeaderKeepsTheEarlierOne) {
  auto t = NewBuffered();
  t->Header({"first"});
  Config c;
  c.Behavior.Header.Hide = State::kOn;
  t->Options(WithConfig(c));
  // With the header hidden this call changes nothing, and the option itself did not clear the
  // lines stored before.
  t->Header({"second"});
  EXPECT_EQ(t->HeaderLines(), (OwnedLines{{"FIRST"}}));
}

TEST(HeaderTest, AutoFormatOffKeepsTitles) {
  Config c;
  c.Header.Formatting.AutoFormat = State::kOff;
  auto t = NewTable(std::make_shared<render::BufferWriter>(), WithConfig(c));
  t->Header({"currencyName"});
  EXPECT_EQ(t->HeaderLines(), (OwnedLines{{"currencyName"}}));
}

TEST(OptionsTest, DefaultsAndMergedBoardConfig) {
  auto t = NewBuffered();
  EXPECT_EQ(t->CurrentRenderer()->Config().Symbols->Name(), "light");
  EXPECT_EQ(t->CurrentConfig().Behavior.TrimSpace, State::kOn);

  t->Header({"a"});  // sets header auto-format on in the configuration of the moment
  Config board;
  board.Row.Alignment.Global = "left";
  t->Options(WithConfig(board));
  const Config& c = t->CurrentConfig();
  // On a moment ago and never mentioned by `board`, yet unset now: the given configuration does
  // not inherit every current value. TrimLine, the header alignment and the row wrapping below
  // still hold usable values.
  EXPECT_EQ(c.Behavior.TrimSpace, State::kUnset);
  EXPECT_EQ(c.Behavior.TrimTab, State::kUnset);
  EXPECT_EQ(c.Behavior.AutoHide, State::kUnset);
  EXPECT_EQ(c.Behavior.TrimLine, State::kOn);
  EXPECT_EQ(c.Header.Formatting.AutoFormat, State::kUnset);
  EXPECT_EQ(c.Header.Alignment.Global, "center");
  EXPECT_EQ(c.Row.Formatting.AutoWrap, kWrapNormal);
}

TEST(OptionsTest, WithConfigUndoesAnEarlierOption) {
  auto t = NewBuffered();
  const Option narrow = [](Table& tbl) {
    Config c;
    c.MaxWidth = 10;
    WithConfig(c)(tbl);
  };
  // Options run in order, and the zero MaxWidth of the second configuration replaces the 10
  // instead of meaning "keep it".
  t->Options(narrow, WithConfig(Config{}));
  EXPECT_EQ(t->CurrentConfig().MaxWidth, 0);
  EXPECT_EQ(t->CurrentConfig().Behavior.TrimLine, State::kOn);
}

TEST(OptionsTest, DebugTraceStaysInMemoryAndOnlyWhenAsked) {
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewWriter(out);
  (void)t->Append({"a"});
  ASSERT_TRUE(t->Render().ok());
  EXPECT_EQ(t->Trace(), "");

  Config c;
  c.Debug = true;
  // The second Render appends to the same buffer, so an unchanged drawing must appear there
  // exactly twice.
  const std::string before = out->str();
  t->Options(WithConfig(c));
  // Already there before the next Render: applying the option writes to the trace.
  EXPECT_NE(t->Trace().find("eastAsian="), std::string::npos);
  ASSERT_TRUE(t->Render().ok());
  EXPECT_EQ(out->str(), before + before);  // the trace never reaches the output
  EXPECT_NE(t->Trace().find("widths: 3"), std::string::npos) << t->Trace();
}

// WithGraphemeWidth holds in every step, batch or streamed: the footer is shortened at a
// cluster's edge when stored, and the streamed rows are measured and drawn by clusters.
TEST(OptionsTest, GraphemeWidthHoldsInEverySectionAndMode) {
  const std::string flag = "\U0001F1EF\U0001F1F5";  // a flag pair: 2 columns in this mode
  const std::string want =
      "+-----+\n"
      "|  F  |\n"
      "+-----+\n"
      "| " + flag + "  |\n"
      "+-----+\n"
      "| " + flag + "… |\n"
      "+-----+\n";
  for (bool streaming : {false, true}) {
    SCOPED_TRACE(streaming ? "streamed" : "batch");
    Config cfg;
    cfg.Footer.Formatting.AutoWrap = kWrapTruncate;
    // Three flags with two padding blanks take 8 columns, over this limit. One flag, the mark and
    // the padding take 5; a second flag would make 7.
    cfg.Footer.ColMaxWidths.Global = 6;
    cfg.Stream.Enable = streaming;
    // Batch mode arrives at 5 by measuring; giving the stream the same width lets one expectation
    // serve both.
    if (streaming) cfg.Stream.Widths.Global = 5;
    render::Rendition r;
    r.Symbols = render::NewSymbols(render::kStyleAscii);
    auto out = std::make_shared<render::BufferWriter>();
    auto t = NewTable(out, WithRenderer(render::NewBlueprint(r)), WithConfig(cfg),
                      WithGraphemeWidth());
    t->Header({"f"});
    if (streaming) {
      ASSERT_TRUE(t->Start().ok());
    }
    ASSERT_TRUE(t->Append({flag}).ok());
    const std::string flags = flag + flag;
    t->Footer({flags + flag});
    // A stream is finished by Close, after the footer is set, where a batch table is drawn by
    // Render.
    ASSERT_TRUE((streaming ? t->Close() : t->Render()).ok());
    EXPECT_EQ(out->str(), want);
  }
}

TEST(OptionsTest, WithRendererReplacesTheRenderer) {
  render::Rendition r;
  r.Symbols = render::NewSymbols(render::kStyleAscii);
  auto bp = render::NewBlueprint(r);
  auto t = NewBuffered();
  t->Options(WithRenderer(bp));
  // Compares pointers: the table must use this very renderer, not a copy.
  EXPECT_EQ(t->CurrentRenderer(), bp);
}

}  // namespace
}  // namespace quorvane::table
