// Features combined: each case once drew something broken (a split escape sequence, a link left
// open, lost text, a row broken mid-word, a result that hung on the order of the options, an
// abort) and now draws it whole or refuses it with an error naming the setting.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "table/render/blueprint.h"
#include "table/render/symbols.h"
#include "table/table.h"
#include "table/testing/blueprints.h"
#include "table/testing/draw.h"
#include "table/testing/sequences.h"
#include "table/width/cell_width.h"

namespace quorvane::table {
namespace {

using Cells = std::vector<std::string>;

// A terminal hyperlink: an opening sequence with the address, 20 visible columns of text, and a
// closing sequence. At the limit of 12 columns used below, the text has to be wrapped or cut while
// the link is open.
const std::string kLink = "\x1b]8;;https://e.com/a\x1b\\invoice 1042 details\x1b]8;;\x1b\\";

using testing::Drawn;

// Splits at line feeds and leaves them out. A final line feed adds no empty last entry, but a
// blank line in the middle is kept: "a\n\nb\n" gives "a", "" and "b". Empty text gives an empty
// list, so a caller that uses `front()` needs drawn text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t nl = text.find('\n', start);
    // Without a further line feed `nl` is npos, and `nl - start` is still at least as long as what
    // remains, so `substr` takes the rest of the text.
    lines.push_back(text.substr(start, nl - start));
    start = nl == std::string::npos ? text.size() : nl + 1;
  }
  return lines;
}

// The letters of `s`: escape sequences, blanks, borders and break marks left out.
std::string Letters(const std::string& s) {
  // Sequences go first, otherwise the letters of a link's address would be counted as text.
  std::string visible = width::strip(s);
  std::string out;
  for (size_t i = 0; i < visible.size(); ++i) {
    // The break mark is three bytes in UTF-8: two are skipped here and the third by the loop's own
    // step.
    if (visible.compare(i, 3, "↩") == 0) {
      i += 2;
      continue;
    }
    // The test is made byte by byte, which leaves UTF-8 text whole, since no byte of a multi-byte
    // character equals an ASCII one. A hyphen or plus in the text itself is dropped too:
    // 2026-12-15 becomes 20261215. Expected text that holds such characters must therefore go
    // through this function as well.
    if (std::string_view(" \n|+-").find(visible[i]) == std::string_view::npos) {
      out += visible[i];
    }
  }
  return out;
}

// The letters of column `col` of the content lines of an ASCII table, top to bottom, the
// header's included.
std::string ColumnLetters(const std::string& text, size_t col) {
  std::string out;
  for (const std::string& line : Lines(text)) {
    // Border lines start with '+', and caption lines normally with text or a blank, so only
    // header, row and footer lines are read.
    if (line.empty() || line[0] != '|') continue;
    std::vector<std::string> fields;
    // Starts after the leading bar and ends a field at each following bar: "| a | 7 |" gives " a "
    // and " 7 ". A bar inside a cell's text would shift the columns, so tests that use this must
    // not have one.
    for (size_t start = 1, bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
      fields.push_back(line.substr(start, bar - start));
    }
    // A line with merged cells has fewer bars, hence fewer fields. It adds nothing for a column
    // past its end, and the columns after the merge move to lower numbers.
    if (col < fields.size()) out += Letters(fields[col]);
  }
  return out;
}

// Runs a whole stream: header, Start, one Append per row, Close. The configuration is a copy, so
// switching streaming on does not reach the caller's record. Returned with the status is whatever
// was written, even after a failure, which lets a test check that a refused stream wrote nothing.
Drawn Streamed(Config cfg, const Cells& header, const std::vector<Cells>& rows,
               std::shared_ptr<render::Renderer> renderer = testing::AsciiBlueprint()) {
  cfg.Stream.Enable = true;
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithRenderer(std::move(renderer)), WithConfig(cfg));
  t->Header(header);
  Status s = t->Start();
  for (const Cells& r : rows) {
    // The first error stops the stream and is the one returned: later rows are not appended, and
    // Close is not called, so it cannot replace that status.
    if (s.ok()) s = t->Append(r);
  }
  if (s.ok()) s = t->Close();
  return {s, out->str()};
}

TEST(CombinedTest, StyledAndLongTextIsDrawnWholeAndClosed) {
  struct Case {
    const char* name;
    std::function<Drawn()> draw;
    std::vector<std::pair<size_t, std::string>> columns;  // column, its text's letters in order
    std::string letters;  // letters the whole output holds in order (a caption), or empty
  };
  // Two ways to treat text over 12 columns: breaking keeps every letter, so the letters can be
  // compared, while truncating loses some, so that case lists no columns and only its sequences
  // and line widths are checked.
  Config breaking;
  breaking.Row.ColMaxWidths.Global = 12;
  breaking.Row.Formatting.AutoWrap = kWrapBreak;
  Config cutting;
  cutting.Row.ColMaxWidths.Global = 12;
  cutting.Row.Formatting.AutoWrap = kWrapTruncate;
  Config narrow;
  // Each of the first three columns gets a text wider than itself: seven CJK characters take 14
  // columns against 10, the payment note 25 against 14, and the 20-letter word 20 against 12.
  narrow.Stream.Widths.PerColumn = {{0, 10}, {1, 14}, {2, 12}, {3, 9}};
  // The part after the last blank has no place to wrap: its 12 characters are two columns wide
  // each, 24 against a block of 16, so it has to be broken inside.
  Caption caption{"Prices in yuan per kilogram at the market of 2026-12-15, 价格以人民币计算，每公斤",
                  kCaptionBottomLeft, "", 16};
  // The letters expected of a column start with its header, drawn in capitals. The column headed
  // "link" thus gives LINK followed by the link's text without blanks.
  const std::vector<Case> cases = {
      {"break mode keeps a link's sequences whole and closes it on every line",
       [&] { return testing::DrawBatch(breaking, {"a", "link"}, {{"x", kLink}}); },
       {{1, "LINKinvoice1042details"}},
       ""},
      {"truncating closes a cut link with its own closing sequence",
       [&] { return testing::DrawBatch(cutting, {"a", "link"}, {{"x", kLink}}); },
       {},
       ""},
      {"a stream with a word longer than its column: the link and the other cells stay whole",
       [&] {
         // The first row has its long words in columns 0 and 2, the second in column 2, with long
         // wrapping text in column 1. Cells of different heights therefore share a row, and a line
         // put in the wrong column shows up in the letters.
         return Streamed(narrow, {"a", "b", "c", "d"},
                         {{"哈萨克斯坦坚戈", "ok", kLink, "y"},
                          {"x", "overdue payment since May", "supercalifragilistic", "y"}});
       },
       {{0, "A哈萨克斯坦坚戈x"},
        {1, "BokoverduepaymentsinceMay"},
        {2, "Cinvoice1042detailssupercalifragilistic"}},
       ""},
      {"a caption breaks a word wider than its block instead of cutting it",
       [&] { return testing::DrawBatch(Config{}, {"product", "price", "market", "unit"},
                          {{"apples", "7.20", "Beijing", "kg"}}, {WithCaption(caption)}); },
       {},
       Letters(caption.Text)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d = c.draw();
    ASSERT_TRUE(d.status.ok()) << d.status.error().message();
    const std::vector<std::string> lines = Lines(d.text);
    for (const std::string& line : lines) {
      testing::ExpectSequencesWhole(line, line);
      // Every line must be as wide as the first, the caption's lines included, as they are padded
      // to the table's width. A sequence counted as text or a wide character counted as one column
      // would make the lines differ.
      EXPECT_EQ(width::CellWidth(line), width::CellWidth(lines.front())) << d.text;
    }
    // Comparing letters per column finds lost, doubled or reordered text without fixing where the
    // lines break.
    for (const auto& [col, letters] : c.columns) {
      EXPECT_EQ(ColumnLetters(d.text, col), letters) << d.text;
    }
    if (!c.letters.empty()) {
      EXPECT_NE(Letters(d.text).find(c.letters), std::string::npos) << d.text;
    }
  }
}

// A streamed row is wrapped exactly as a batch table wraps it at the same column widths: word
// by word, only a word longer than its column broken, in ASCII and in a box style.
TEST(CombinedTest, StreamWrapsRowsAsBatchDoes) {
  const Cells header = {"name", "status", "note"};
  const std::vector<Cells> rows = {{"acme", "overdue payment since May", "ok"},
                                   {"茶叶公司", "paid", "supercalifragilistic words"},
                                   {"x", "a b c d e f g h", "\x1b[31mred text here\x1b[0m"}};
  // The column widths stay the same for both styles, so the wrapping is compared with ASCII
  // borders and with box-drawing ones.
  for (const int style : {render::kStyleAscii, render::kStyleLight}) {
    render::Rendition r;
    r.Symbols = render::NewSymbols(style);
    Config batch;
    batch.Widths.PerColumn = {{0, 8}, {1, 13}, {2, 12}};
    Config stream;
    // The same widths go into the setting each mode reads: `Widths` for the batch table,
    // `Stream.Widths` for the stream. Comparing the bytes makes sense only while the two are
    // equal.
    stream.Stream.Widths.PerColumn = batch.Widths.PerColumn;
    auto out = std::make_shared<render::BufferWriter>();
    auto t = NewTable(out, WithRenderer(render::NewBlueprint(r)), WithConfig(batch));
    t->Header(header);
    for (const Cells& row : rows) ASSERT_TRUE(t->Append(row).ok());
    ASSERT_TRUE(t->Render().ok());
    const Drawn s = Streamed(stream, header, rows, render::NewBlueprint(r));
    ASSERT_TRUE(s.status.ok()) << s.status.error().message();
    EXPECT_EQ(s.text, out->str());
    // Both tables could agree on a wrong result, so this also requires that the long word is
    // broken without a break mark.
    EXPECT_EQ(s.text.find("↩"), std::string::npos) << s.text;
  }
}

// A title merged over several columns is laid out over the whole span under a fit, compact or
// not: it stays whole while there is room, and the numbers under it are not broken.
TEST(CombinedTest, MergedTitleFitsOverItsSpan) {
  // The two middle titles are equal, which is what makes the horizontal merge join them. The title
  // is 31 columns wide, so two whole copies side by side would need 62 and could not fit in 60.
  const Cells header = {"Region", "Units sold in the first quarter",
                        "Units sold in the first quarter", "Note"};
  const std::vector<Cells> rows = {{"North", "130", "492", "a long note about the region"}};
  for (const State compact : {State::kUnset, State::kOn}) {
    SCOPED_TRACE(compact == State::kOn ? "compact" : "not compact");
    Config cfg;
    cfg.Header.Formatting.MergeMode = kMergeHorizontal;
    cfg.Behavior.Compact.Merge = compact;
    const Drawn d = testing::DrawBatch(cfg, header, rows, {WithFitWidth(60)});
    ASSERT_TRUE(d.status.ok()) << d.status.error().message();
    const std::vector<std::string> lines = Lines(d.text);
    for (const std::string& line : lines) {
      EXPECT_EQ(width::CellWidth(line), width::CellWidth(lines.front())) << d.text;
      EXPECT_LE(width::CellWidth(line), 60) << d.text;
    }
    EXPECT_NE(d.text.find("UNITS SOLD IN THE FIRST QUARTER"), std::string::npos) << d.text;
    // The blanks on both sides show that the number stands whole on one line: a broken "130" would
    // not match.
    EXPECT_NE(d.text.find(" 130 "), std::string::npos) << d.text;
    EXPECT_NE(d.text.find(" 492 "), std::string::npos) << d.text;
    // The merged title line has only three fields, so it has no column 3 and "NOTE" is missing
    // from the expected letters. Only the row's note is read here.
    EXPECT_EQ(ColumnLetters(d.text, 3), "alongnoteabouttheregion") << d.text;
  }
}

// The same settings draw the same bytes whether they come before the header, after the rows
// or in between: they are read when drawing starts. (The configuration is given first in all
// three, since the header is prepared under the configuration of its moment.)
TEST(CombinedTest, SettingsAreOrderFree) {
  Config cfg;
  cfg.Row.Formatting.MergeMode = kMergeVertical;
  const Caption caption{"flags of three countries in one cell", kCaptionBottomCenter, "", 0};
  // The order in this list matters: the third pass below splits it after the second entry, giving
  // the width and merge options before the rows and the fit, caption and renderer after them.
  const auto settings = [&] {
    return std::vector<Option>{WithGraphemeWidth(), WithMergeRows({{0, true}, {1, true}}),
                               WithFitWidth(30), WithCaption(caption),
                               WithRenderer(testing::AsciiBlueprint())};
  };
  const Cells header = {"🇨🇳🇯🇵🇰🇷", "country names"};
  const std::vector<Cells> rows = {{"a", "China, Japan and Korea"}, {"a", "🇨🇳 and 🇯🇵"}};
  std::vector<std::string> drawn;
  // Pass 0 gives all options before the header, pass 1 all of them after the rows, and pass 2 two
  // between header and rows and three after the rows.
  for (int order = 0; order < 3; ++order) {
    auto out = std::make_shared<render::BufferWriter>();
    auto t = NewTable(out, WithConfig(cfg));
    const std::vector<Option> all = settings();
    if (order == 0) t->Options(std::span<const Option>(all));
    t->Header(header);
    if (order == 2) t->Options(std::span<const Option>(all).first(2));
    for (const Cells& r : rows) ASSERT_TRUE(t->Append(r).ok());
    if (order == 1) t->Options(std::span<const Option>(all));
    if (order == 2) t->Options(std::span<const Option>(all).subspan(2));
    ASSERT_TRUE(t->Render().ok());
    drawn.push_back(out->str());
  }
  // Equal output alone would also pass if all three tables split the flags in the same way, so the
  // first is checked for the whole title.
  EXPECT_NE(drawn[0].find("🇨🇳🇯🇵🇰🇷"), std::string::npos) << drawn[0];
  EXPECT_EQ(drawn[1], drawn[0]);
  EXPECT_EQ(drawn[2], drawn[0]);
}

// WithUntrustedText makes every cell, title, footer cell and caption terminal-safe, whether it
// is given before the text or after it.
TEST(CombinedTest, UntrustedTextNeverReachesTheTerminalAsControls) {
  // Holds a sequence that sets the window title, a carriage return, a sequence that clears the
  // screen and a right-to-left override, with the plain text "ok" between them.
  const std::string hostile = "\x1b]0;owned\x07ok\rX\x1b[2J\u202e";
  std::vector<std::string> drawn;
  for (const bool first : {true, false}) {
    auto out = std::make_shared<render::BufferWriter>();
    // Titles as written: an auto-formatted title is formatted before or after the filter,
    // whichever came first, as the header is prepared when it is given.
    Config titlesAsWritten;
    titlesAsWritten.Header.Formatting.AutoFormat = State::kOff;
    auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithConfig(titlesAsWritten));
    if (first) t->Options(WithUntrustedText());
    t->Header({hostile, "b"});
    ASSERT_TRUE(t->Append(Cells{hostile, "2"}).ok());
    t->Footer({hostile, "f"});
    // The caption is set after the cells, so with `first` false the filter comes after all four
    // kinds of text, and with `first` true before them.
    t->Options(WithCaption(Caption{hostile, kCaptionBottomLeft, "", 0}));
    if (!first) t->Options(WithUntrustedText());
    ASSERT_TRUE(t->Render().ok());
    drawn.push_back(out->str());
  }
  for (const std::string& text : drawn) {
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_EQ(text.find("\u202e"), std::string::npos) << text;
    // Plain text has to survive: dropping the whole cell would satisfy the three checks above.
    EXPECT_NE(text.find("ok"), std::string::npos) << text;
  }
  EXPECT_EQ(drawn[0], drawn[1]);
}

// What a table cannot draw is refused before anything is written, naming the setting.
TEST(CombinedTest, SettingsThatCannotBeDrawnAreRefused) {
  struct Case {
    const char* name;
    std::function<Drawn()> draw;
    std::string want;  // part of the message
    ErrorKind kind;
  };
  // Returns a function that builds and draws a two-column batch table when the loop calls it.
  // `set` and `extra` are captured by copy, because the arguments are gone by then.
  auto withConfig = [](std::function<void(Config&)> set, std::vector<Option> extra = {}) {
    return [set, extra] {
      Config cfg;
      set(cfg);
      return testing::DrawBatch(cfg, {"a", "b"}, {{"1", "2"}}, extra);
    };
  };
  // The same for settings of the renderer, which are not part of `Config`: the changed `Rendition`
  // is made into a blueprint, and the failure is expected from Render, not from Append.
  auto onRenderer = [](std::function<void(render::Rendition&)> set) {
    return [set] {
      render::Rendition r;
      set(r);
      auto out = std::make_shared<render::BufferWriter>();
      auto t = NewTable(out, WithRenderer(render::NewBlueprint(r)));
      t->Header({"a"});
      EXPECT_TRUE(t->Append(Cells{"1"}).ok());
      Status s = t->Render();
      return Drawn{s, out->str()};
    };
  };
  // Each case fixes the error's kind and a part of its message. Sizes that are too large give
  // kResourceExhausted, and values that cannot be used at all give kInvalidArgument.
  const std::vector<Case> cases = {
      {"a huge fixed width", withConfig([](Config& c) {
         c.Widths.PerColumn = {{0, INT_MAX}};
       }),
       "Widths.PerColumn[0]: 2147483647 columns cannot be drawn", ErrorKind::kResourceExhausted},
      {"huge widths together", withConfig([](Config& c) {
         // Each column is 41,943,040 wide and the two come to 83,886,080. The expected message
         // names the sum, not one of the columns.
         c.Widths.PerColumn = {{0, 40 << 20}, {1, 40 << 20}};
       }),
       "Widths.PerColumn (together)", ErrorKind::kResourceExhausted},
      {"a huge content limit", withConfig([](Config& c) { c.Row.ColMaxWidths.Global = INT_MAX; }),
       "Row.ColMaxWidths.Global", ErrorKind::kResourceExhausted},
      {"a huge fit", withConfig([](Config&) {}, {WithFitWidth(INT_MAX)}), "WithFitWidth",
       ErrorKind::kResourceExhausted},
      {"lines past the default bound",
       [] {
         // The width is 31,457,280 columns, so the three rows alone come to 94,371,840. The
         // refusal is about the lines added up, not about a single width.
         Config c;
         c.Widths.PerColumn = {{0, 30 << 20}};
         return testing::DrawBatch(c, {"a"}, {{"1"}, {"2"}, {"3"}});
       },
       "past the default bound", ErrorKind::kResourceExhausted},
      {"a raised bound still holds",
       withConfig(
           [](Config& c) {
             // One line of 300 columns stays under the limit of 500 bytes, but two already take
             // 600.
             c.Widths.PerColumn = {{0, 300}};
           },
           {WithLimits(Limits{500, nullptr})}),
       "past the limit of 500 bytes", ErrorKind::kResourceExhausted},
      {"padding with a colour and a line feed", withConfig([](Config& c) {
         // Both sides hold a control character, the left an escape and the right a line feed. The
         // message is expected to name the left one.
         c.Row.Padding.Global = Padding{"\x1b[31m", "\n", "", "", false};
       }),
       "Row.Padding.Global.Left: padding holds a control character", ErrorKind::kInvalidArgument},
      {"field tags", withConfig([](Config& c) { c.Behavior.Structs.Tags = {"yaml"}; }),
       "Behavior.Structs.Tags", ErrorKind::kInvalidArgument},
      {"compact mode",
       onRenderer([](render::Rendition& r) { r.Settings.CompactMode = State::kOn; }),
       "Settings.CompactMode", ErrorKind::kInvalidArgument},
      {"an unknown glyph set",
       onRenderer([](render::Rendition& r) { r.Symbols = render::NewSymbols(-1); }),
       "glyph set \"nothing\"", ErrorKind::kInvalidArgument},
      {"no writer",
       [] {
         // A missing writer does not disturb building the table: Append succeeds and the error
         // comes from Render.
         auto t = NewTable(nullptr);
         t->Header({"a"});
         EXPECT_TRUE(t->Append(Cells{"1"}).ok());
         return Drawn{t->Render(), ""};
       },
       "no writer", ErrorKind::kInvalidArgument},
      {"no writer, streamed",
       [] {
         Config c;
         c.Stream.Enable = true;
         auto t = NewTable(nullptr, WithConfig(c));
         t->Header({"a"});
         // A stream reports the missing writer already at Start, before any row is given.
         return Drawn{t->Start(), ""};
       },
       "no writer", ErrorKind::kInvalidArgument},
      {"a streamed line past the bound",
       [] {
         Config c;
         c.Stream.Widths.Global = 40 << 20;
         return Streamed(c, {"a", "b"}, {{"1", "2"}});
       },
       "Stream.Widths: a line of", ErrorKind::kResourceExhausted},
      {"a streamed row past a lowered bound",
       [] {
         // Start has to succeed under the limit of 60 bytes. The cell's four lines at 20 columns
         // then need at least 80, so it is Append that refuses the row.
         Config c;
         c.Stream.Enable = true;
         c.Stream.Widths.Global = 20;
         auto out = std::make_shared<render::BufferWriter>();
         auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithConfig(c),
                           WithLimits(Limits{60, nullptr}));
         EXPECT_TRUE(t->Start().ok());
         Status s = t->Append(Cells{"one\ntwo\nthree\nfour"});
         // The text is left empty by hand, since Start has succeeded and may have written. The
         // loop's check for empty output therefore says nothing about this case.
         return Drawn{s, ""};
       },
       "Append: row 1 of at least", ErrorKind::kResourceExhausted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d = c.draw();
    ASSERT_FALSE(d.status.ok()) << d.text;
    EXPECT_NE(d.status.error().message().find(c.want), std::string::npos)
        << d.status.error().message();
    EXPECT_EQ(d.status.error().kind(), c.kind);
    // The refusal must come before the first write, so that no half-drawn table is left in the
    // output.
    EXPECT_EQ(d.text, "");
  }
}

// Memory running out inside the engine is an error of kind memory, never an exception.
TEST(CombinedTest, OutOfMemoryIsAnError) {
  // Fails on the first write, so the exception starts inside Render or Start and has to be turned
  // into a status there. If it escaped, the test itself would end with it.
  struct Throwing final : render::Writer {
    Status Write(std::string_view) override { throw std::bad_alloc(); }
  };
  auto batch = NewTable(std::make_shared<Throwing>());
  batch->Header({"a"});
  ASSERT_TRUE(batch->Append(Cells{"1"}).ok());
  const Status rendered = batch->Render();
  ASSERT_FALSE(rendered.ok());
  EXPECT_EQ(rendered.error().kind(), ErrorKind::kMemory);

  Config c;
  c.Stream.Enable = true;
  auto stream = NewTable(std::make_shared<Throwing>(), WithConfig(c));
  stream->Header({"a"});
  const Status started = stream->Start();
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error().kind(), ErrorKind::kMemory);

  // A stream whose output runs out of memory once its row is written: Close reports it.
  struct ThrowingLater final : render::Writer {
    // Switched on only after Append has succeeded. Close still has output to write, and that write
    // is the one that throws.
    bool full = false;
    Status Write(std::string_view) override {
      if (full) throw std::bad_alloc();
      return OkStatus();
    }
  };
  auto later = std::make_shared<ThrowingLater>();
  auto closed = NewTable(later, WithConfig(c));
  closed->Header({"a"});
  ASSERT_TRUE(closed->Start().ok());
  ASSERT_TRUE(closed->Append(Cells{"1"}).ok());
  later->full = true;
  const Status close = closed->Close();
  ASSERT_FALSE(close.ok());
  EXPECT_EQ(close.error().kind(), ErrorKind::kMemory);

  Config filtered;
  // Here the exception comes from a caller's function instead of the writer. The error is expected
  // from Append, so the filter runs when the row is given, not when the table is drawn.
  filtered.Row.Filter.Global = [](std::vector<std::string>) -> std::vector<std::string> {
    throw std::bad_alloc();
  };
  auto appended = NewTable(std::make_shared<render::BufferWriter>(), WithConfig(filtered));
  const Status a = appended->Append(Cells{"1"});
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error().kind(), ErrorKind::kMemory);
}

// Settings that once did nothing draw what they say.
TEST(CombinedTest, SeparatorAndTrimSettingsAct) {
  render::Rendition r;
  r.Symbols = render::NewSymbols(render::kStyleAscii);
  r.Settings.Separators.ShowHeader = State::kOff;
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithRenderer(render::NewBlueprint(r)));
  t->Header({"a"});
  ASSERT_TRUE(t->Append(Cells{"1"}).ok());
  ASSERT_TRUE(t->Render().ok());
  // Only the line between header and row is missing; the top and bottom borders stay.
  EXPECT_EQ(out->str(), "+---+\n| A |\n| 1 |\n+---+\n");

  // Each separator switch leaves out its own line, in a batch table and in a stream alike.
  struct Case {
    State header, footer;
    std::string want;
  };
  // kOff for the header removes the line under it, and kOff for the footer the line above it.
  // kUnset leaves the line drawn, so it acts as on.
  const std::vector<Case> separators = {
      {State::kOff, State::kUnset, "+---+\n| A |\n| 1 |\n+---+\n| f |\n+---+\n"},
      {State::kUnset, State::kOff, "+---+\n| A |\n+---+\n| 1 |\n| f |\n+---+\n"},
      {State::kOff, State::kOff, "+---+\n| A |\n| 1 |\n| f |\n+---+\n"},
  };
  for (const Case& c : separators) {
    for (const bool streamed : {false, true}) {
      SCOPED_TRACE(c.want + (streamed ? " streamed" : ""));
      // `r` is shared by all passes and still holds the values of the one before, so both switches
      // are set again before a new blueprint is made from it.
      r.Settings.Separators.ShowHeader = c.header;
      r.Settings.Separators.ShowFooter = c.footer;
      Config cfg;
      cfg.Stream.Enable = streamed;
      auto drawn = std::make_shared<render::BufferWriter>();
      auto s = NewTable(drawn, WithRenderer(render::NewBlueprint(r)), WithConfig(cfg));
      // Header and footer are both given before Start, the footer too, although it is drawn last.
      // The batch table uses the same order, so one expected text serves both.
      s->Header({"a"});
      s->Footer({"f"});
      if (streamed) {
        ASSERT_TRUE(s->Start().ok());
      }
      ASSERT_TRUE(s->Append(Cells{"1"}).ok());
      ASSERT_TRUE((streamed ? s->Close() : s->Render()).ok());
      EXPECT_EQ(drawn->str(), c.want);
    }
  }

  // Switched off explicitly, because `mergeConfig` keeps the default kOn when a record leaves
  // TrimLine unset. The blank line between "a" and "b" is then drawn as an empty line of the cell,
  // which makes the row three lines high.
  Config keep;
  keep.Behavior.TrimLine = State::kOff;
  const Drawn d = testing::DrawBatch(keep, {"k"}, {{"a\n\nb"}});
  ASSERT_TRUE(d.status.ok());
  EXPECT_EQ(d.text, "+---+\n| K |\n+---+\n| a |\n|   |\n| b |\n+---+\n");
}

}  // namespace
}  // namespace quorvane::table
