/*
 * Pins down the line renderer by drawing single lines into memory and comparing the text, or its
 * display width, with what a table needs. The small builders make a Formatting for one place in
 * the table, and Drawing hands it to a Blueprint and gives back what that call wrote. Expected
 * strings written out in full fix the glyphs, padding and fill, while loops over many texts,
 * widths and glyph sets check that lines keep their width. The last tests cover merging of
 * settings, failing writes and the debug trace.
 */
#include "table/render/blueprint.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/render/writer.h"
#include "table/width/grapheme.h"
#include "table/width/width.h"

namespace quorvane::table::render {
namespace {

struct Cell {
  std::string_view text;
  std::string_view align = kAlignLeft;
};

// One blank on each side, so a column of width 7 has room for 5 columns of text: "apple" fits
// there exactly.
Padding blanks() {
  Padding p;
  p.Left = " ";
  p.Right = " ";
  return p;
}

// Numbers the columns from 0 in list order. Fewer cells than widths leaves the later columns
// without a context. Previous, Next and HasFooter keep their defaults, so a test that depends on
// them sets them on the result.
Formatting context(Position position, Location location, Level level,
                   std::initializer_list<int> widths, std::initializer_list<Cell> cells = {}) {
  Formatting f;
  f.Row.Position = position;
  f.Row.Location = location;
  f.Level = level;
  int i = 0;
  for (int w : widths) f.Row.Widths.Set(i++, w);
  i = 0;
  for (const Cell& c : cells) {
    CellContext& cell = f.Row.Current.Slot(i++);
    cell.Data = c.text;
    cell.Align = TextAlignOf(c.align);
    cell.Padding = blanks();
  }
  return f;
}

// Location and level choose the glyphs of a border line: first with LevelHeader gives the top
// corners, as in "┌──┬─┐".
Formatting top(std::initializer_list<int> widths) {
  return context(kPositionHeader, kLocationFirst, LevelHeader, widths);
}
Formatting separator(std::initializer_list<int> widths) {
  return context(kPositionHeader, kLocationMiddle, LevelBody, widths);
}
// LevelFooter matters here: the end location with LevelBody gives the closing corners when no
// footer follows, but a joining line when HasFooter is set.
Formatting bottom(std::initializer_list<int> widths) {
  return context(kPositionRow, kLocationEnd, LevelFooter, widths);
}
Formatting content(std::initializer_list<int> widths, std::initializer_list<Cell> cells) {
  return context(kPositionRow, kLocationMiddle, LevelBody, widths, cells);
}

// A Blueprint writing into memory.
struct Drawing {
  // An empty Rendition has nothing set, so a Drawing made without arguments shows the defaults
  // with the light glyphs.
  explicit Drawing(Rendition r = {}) : out(std::make_shared<BufferWriter>()) {
    bp = NewBlueprint(r);
    EXPECT_TRUE(bp->Start(out).ok());
  }
  // Clears the writer first, so the result is the output of this call alone, and an empty string
  // means that nothing was written, not even a line feed.
  std::string Line(const Formatting& f) {
    out->Clear();
    bp->Line(f);
    return out->str();
  }
  std::string Row(const Formatting& f) {
    out->Clear();
    bp->Row(f);
    return out->str();
  }
  std::shared_ptr<BufferWriter> out;
  std::shared_ptr<Blueprint> bp;
};

// Sets the glyphs and nothing else; the constructor's merge keeps the default borders, separators
// and lines.
Rendition withStyle(int style) {
  Rendition r;
  r.Symbols = NewSymbols(style);
  return r;
}

// The five calls the table makes for a header NAME/QTY and one row apple/7.
std::string fiveCalls(const Rendition& r) {
  Drawing d(r);
  // Calls go straight to the Blueprint, because Drawing's own Line and Row would clear what the
  // earlier calls wrote.
  d.bp->Line(top({7, 5}));
  d.bp->Header(context(kPositionHeader, kLocationFirst, LevelHeader, {7, 5},
                               {{"NAME", kAlignCenter}, {"QTY", kAlignCenter}}));
  d.bp->Line(separator({7, 5}));
  d.bp->Row(context(kPositionRow, kLocationEnd, LevelBody, {7, 5}, {{"apple"}, {"7"}}));
  d.bp->Line(bottom({7, 5}));
  EXPECT_TRUE(d.bp->Close().ok());
  return d.out->str();
}

TEST(BlueprintTest, DrawsTheTableWithAsciiAndLightGlyphs) {
  EXPECT_EQ(fiveCalls(withStyle(kStyleAscii)),
            "+-------+-----+\n"
            "| NAME  | QTY |\n"
            "+-------+-----+\n"
            "| apple | 7   |\n"
            "+-------+-----+\n");
  EXPECT_EQ(fiveCalls(Rendition{}),
            "┌───────┬─────┐\n"
            "│ NAME  │ QTY │\n"
            "├───────┼─────┤\n"
            "│ apple │ 7   │\n"
            "└───────┴─────┘\n");
}

TEST(BlueprintTest, FormatsCellsToTheirColumnWidth) {
  struct Case {
    std::string_view text;
    int width;
    std::string_view align;
    std::string_view want;
  };
  // Centering 币种 in 8: the text is 4 wide, so 4 columns are free, 3 after the left pad; (3 - 1) /
  // 2 = 1 fill goes left and 3 - 1 - 1 = 1 goes right, making two blanks a side. In width 1 the
  // pads alone are too wide: the text is cut to nothing and the finished cell is then cut to one
  // blank. Alignments other than right and center are placed as left.
  const Case cases[] = {
      {"币种", 8, kAlignCenter, "  币种  "},
      {"NAME", 7, kAlignCenter, " NAME  "},  // odd free columns: the extra one goes right
      {"12.5", 8, kAlignRight, "   12.5 "},
      {"12.5", 8, kAlignLeft, " 12.5   "},
      {"", 6, kAlignCenter, "      "},
      {"  a ", 8, kAlignLeft, "   a    "},  // surrounding blanks are kept and counted
      {"x", 4, kAlignNone, " x  "},
      {"x", 4, kAlignDefault, " x  "},
      {"x", 4, "diagonal", " x  "},
      {"abcdefgh", 5, kAlignLeft, " abc "},  // cut to the room, no ellipsis
      {"abcdefgh", 5, kAlignRight, " abc "},
      {"币种币种", 5, kAlignLeft, " 币  "},  // a wide character that does not fit is dropped
      {"abc", 1, kAlignLeft, " "},
      {"abc", 2, kAlignCenter, "  "},
  };
  for (const Case& c : cases) {
    Drawing d(withStyle(kStyleAscii));
    std::string want = "|" + std::string(c.want) + "|\n";
    EXPECT_EQ(d.Row(content({c.width}, {{c.text, c.align}})), want)
        << c.text << " in " << c.width << " " << c.align;
  }
}

// A renderer is handed an enum; a trace or a custom renderer may want the text back.
TEST(BlueprintTest, AlignmentTextsAndEnumsMapOntoEachOther) {
  for (const std::string_view text :
       {kAlignDefault, kAlignLeft, kAlignRight, kAlignCenter, kAlignNone}) {
    EXPECT_EQ(NameOf(TextAlignOf(text)), text);
  }
  // Decimal stays out of the round trip above, since it maps to kRight and its own text cannot
  // come back.
  EXPECT_EQ(TextAlignOf(kAlignDecimal), TextAlign::kRight);  // its numbers come padded
  EXPECT_EQ(TextAlignOf("diagonal"), TextAlign::kUnset);
}

// Printable ASCII that fits is placed by counting bytes; text with a colour is measured. Both
// must put the same characters in the same columns, for every alignment, padding and room.
TEST(BlueprintTest, PlainTextIsPlacedAsMeasuredTextIs) {
  const std::string_view open = "\x1b[1m";
  const std::string_view close = "\x1b[0m";
  // Searches from the start after each erase until the sequence is gone, so what remains can be
  // compared with the plain row character for character.
  const auto uncoloured = [&](std::string s) {
    for (const std::string_view seq : {open, close}) {
      for (size_t at = s.find(seq); at != std::string::npos; at = s.find(seq)) {
        s.erase(at, seq.size());
      }
    }
    return s;
  };
  for (const std::string_view align :
       {kAlignLeft, kAlignRight, kAlignCenter, kAlignNone, kAlignDefault}) {
    for (const std::string_view left : {"", " ", "*"}) {
      for (const std::string_view right : {"", " ", "<"}) {
        for (const std::string_view text : {"", "a", "ab c", "abcdefg"}) {
          for (int width = 1; width <= 10; ++width) {
            // Text that does not fit leaves the counting path and is measured as well, so the two
            // rows would no longer compare the two paths.
            if (text.size() + left.size() + right.size() > static_cast<size_t>(width)) continue;
            // The escape bytes are not printable ASCII, which sends this cell to formatMeasured
            // even when the visible text is empty.
            const std::string coloured = std::string(open) + std::string(text) + std::string(close);
            Drawing d(withStyle(kStyleAscii));
            Formatting plain = content({width}, {{text, align}});
            Formatting measured = content({width}, {{coloured, align}});
            for (Formatting* f : {&plain, &measured}) {
              f->Row.Current.Slot(0).Padding.Left = std::string(left);
              f->Row.Current.Slot(0).Padding.Right = std::string(right);
            }
            EXPECT_EQ(d.Row(plain), uncoloured(d.Row(measured)))
                << "\"" << text << "\" in " << width << ", " << align << ", pads \"" << left
                << "\" \"" << right << "\"";
          }
        }
      }
    }
  }
}

// A cell of any other text is exactly its column's width too, whether the renderer measured the
// cell it made or knew its width from its parts: wide, combining, joining and control
// characters, beside padding of one column a byte or wider, per code point and per cluster.
TEST(BlueprintTest, EveryCellIsExactlyItsColumnsWidth) {
  for (const bool graphemes : {false, true}) {
    // Must stay alive for both the drawing and the measuring below. With clusters on, AddsUp is
    // false, so formatMeasured measures the finished cell instead of trusting the sum of its
    // parts.
    const width::ScopedGraphemeMode mode(graphemes);
    for (const std::string_view align : {kAlignLeft, kAlignRight, kAlignCenter}) {
      for (const std::string_view pad : {"", " ", "*", "中"}) {
        // The control character and the "a" are separate literals because a hex escape takes in
        // all hex digits that follow: written together they would be the single byte 0x1A.
        for (const std::string_view text : {"美元", "澳大利亚元", "é", "\u0301ab", "a\u200db",
                                            "\x01"
                                            "a",
                                            "🇨🇳", "e\u0301", "\uFE0Fa", "\x1b[1m元\x1b[0m"}) {
          for (int width = 1; width <= 12; ++width) {
            Drawing d(withStyle(kStyleAscii));
            Formatting f = content({width}, {{text, align}});
            f.Row.Current.Slot(0).Padding.Left = std::string(pad);
            f.Row.Current.Slot(0).Padding.Right = std::string(pad);
            const std::string line = d.Row(f);
            // Drops the line feed, then allows 2 columns for the two ASCII borders around the
            // cell.
            EXPECT_EQ(width::Width(line.substr(0, line.size() - 1)), width + 2)
                << "\"" << text << "\" in " << width << ", " << align << ", pads \"" << pad
                << "\", graphemes " << graphemes;
          }
        }
      }
    }
  }
}

TEST(BlueprintTest, CutTextKeepsItsEscapeSequencesAndIsReset) {
  Drawing d(withStyle(kStyleAscii));
  std::string line = d.Row(content({5}, {{"\x1b[31mhello\x1b[0m"}}));
  // The room is 5 - 2 = 3 columns, hence "hel". The 10 bytes are border and pad (2), the colour
  // sequence (5) and three letters; the sequence takes no room from the text.
  EXPECT_EQ(line.substr(0, 10), "| \x1b[31mhel");
  EXPECT_EQ(line.substr(line.size() - 3), " |\n");
  EXPECT_EQ(width::Width(line.substr(0, line.size() - 1)), 7);
}

TEST(BlueprintTest, CellPaddingStringsAreUsedAsGivenAndAsFill) {
  Drawing d(withStyle(kStyleAscii));
  Formatting f =
      content({9, 9, 9}, {{"ab", kAlignLeft}, {"ab", kAlignRight}, {"ab", kAlignCenter}});
  for (int i = 0; i < 3; ++i) {
    f.Row.Current.Slot(i).Padding.Left = "<";
    f.Row.Current.Slot(i).Padding.Right = ">";
  }
  // The center cell has 9 - 2 - 1 = 6 columns left after text and left pad: (6 - 1) / 2 = 2 more
  // "<" go before the pad, and 6 - 2 - 1 = 3 more ">" after the right one.
  EXPECT_EQ(d.Row(f), "|<ab>>>>>>|<<<<<<ab>|<<<ab>>>>|\n");
}

TEST(BlueprintTest, ColumnsWithoutWidthOrCell) {
  Drawing d(withStyle(kStyleAscii));
  // Hidden columns (width 0) leave no trace, and the frame stays aligned around them.
  EXPECT_EQ(d.Row(content({3, 0, 3}, {{"a"}, {"hidden"}, {"b"}})), "| a | b |\n");
  EXPECT_EQ(d.Line(separator({3, 0, 3})), "+---+---+\n");
  EXPECT_EQ(d.Row(content({0, 3}, {{"hidden"}, {"b"}})), "| b |\n");
  // The first and last visible column are the same one here, so both ends attach to it and no
  // junction is drawn.
  EXPECT_EQ(d.Line(top({0, 3, 0})), "+---+\n");
  // A width below 1 hides the column the same way on both kinds of line.
  EXPECT_EQ(d.Row(content({3, -1, 3}, {{"a"}, {"x"}, {"b"}})), "| a | b |\n");
  EXPECT_EQ(d.Line(separator({3, -1, 3})), "+---+---+\n");
  // A column without a cell context is blank.
  EXPECT_EQ(d.Row(content({3, 2}, {{"a"}})), "| a |  |\n");
  // No columns at all.
  EXPECT_EQ(d.Row(content({}, {})), "||\n");
  EXPECT_EQ(d.Line(top({})), "++\n");
}

TEST(BlueprintTest, OuterBordersAndSeparatorsOff) {
  Rendition r = withStyle(kStyleAscii);
  r.Borders.Left = State::kOff;
  r.Borders.Right = State::kOff;
  Drawing d(r);
  // With both sides off and no columns the line stays empty, and Line returns before flush. A
  // content line is flushed even when empty.
  EXPECT_EQ(d.Line(top({})), "");  // not even the line feed
  EXPECT_EQ(d.Row(content({3, 3}, {{"a"}, {"b"}})), " a | b \n");
  EXPECT_EQ(d.Line(top({3, 3})), "---+---\n");

  r.Settings.Separators.BetweenColumns = State::kOff;
  // The settings were merged into the first Blueprint when it was made, so changing r afterwards
  // needs a new one.
  Drawing bare(r);
  EXPECT_EQ(bare.Row(content({3, 3}, {{"a"}, {"b"}})), " a  b \n");
  EXPECT_EQ(bare.Line(top({3, 3})), "------\n");
}

TEST(BlueprintTest, PicksEndsAndJunctionsByPlaceInTable) {
  struct Case {
    Location location;
    Level level;
    bool previous;
    bool hasFooter;
    std::string_view want;
  };
  const Case cases[] = {
      {kLocationFirst, LevelHeader, false, false, "┌──┬─┐\n"},
      {kLocationMiddle, LevelHeader, false, false, "├──┼─┤\n"},
      {kLocationFirst, LevelBody, false, false, "┌──┬─┐\n"},
      {kLocationFirst, LevelBody, true, false, "├──┼─┤\n"},
      {kLocationMiddle, LevelBody, false, false, "├──┼─┤\n"},
      {kLocationEnd, LevelBody, true, false, "└──┴─┘\n"},
      {kLocationEnd, LevelBody, true, true, "├──┼─┤\n"},
      {kLocationEnd, LevelFooter, true, true, "└──┴─┘\n"},
      {kLocationMiddle, LevelFooter, true, false, "├──┼─┤\n"},
  };
  for (const Case& c : cases) {
    Drawing d;
    Formatting f = context(kPositionRow, c.location, c.level, {2, 1});
    // An empty context in column 0 is enough to count as a previous row, which turns the opening
    // line of the body from top corners into a joining line.
    if (c.previous) f.Row.Previous.Set(0, CellContext{});
    f.HasFooter = c.hasFooter;
    EXPECT_EQ(d.Line(f), c.want) << NameOf(c.location) << " level " << c.level;
  }
}

TEST(BlueprintTest, EndsOfALineWithoutColumns) {
  struct Case {
    Location location;
    Level level;
    std::string_view want;
  };
  // The right end of a line without columns is chosen by its own rule, RightOfNothing, so it need
  // not mirror the left: the end of the header gives "├┐".
  const Case cases[] = {
      {kLocationFirst, LevelHeader, "┌┐\n"}, {kLocationEnd, LevelHeader, "├┐\n"},
      {kLocationFirst, LevelBody, "┌┐\n"},   {kLocationMiddle, LevelBody, "├┤\n"},
      {kLocationEnd, LevelBody, "└┘\n"},     {kLocationMiddle, LevelFooter, "├┘\n"},
  };
  for (const Case& c : cases) {
    Drawing d;
    EXPECT_EQ(d.Line(context(kPositionRow, c.location, c.level, {})), c.want) << NameOf(c.location);
  }
}

TEST(BlueprintTest, NothingSetDrawsOnlyTextAndBlanks) {
  Drawing d(withStyle(0));
  EXPECT_EQ(d.Row(content({3, 3}, {{"a"}, {"b"}})), " a  b \n");
  // An empty row glyph is drawn as blanks, so the two segments still take 3 + 3 columns, while the
  // empty border and junction glyphs add nothing.
  EXPECT_EQ(d.Line(top({3, 3})), "      \n");
  EXPECT_EQ(d.Line(top({})), "");
}

TEST(BlueprintTest, MarkdownTopLineGrowsIntoTheMissingCorners) {
  Drawing d(withStyle(11));
  // The missing corners are 0 wide against a border of 1, so the outer segments grow to 3 + 1 = 4
  // and 5 + 1 = 6 dashes.
  EXPECT_EQ(d.Line(top({3, 5})), "----|------\n");
  EXPECT_EQ(d.Line(separator({3, 5})), "|---|-----|\n");
  EXPECT_EQ(d.Row(content({3, 5}, {{"a"}, {"b"}})), "| a | b   |\n");
  EXPECT_EQ(d.Line(bottom({3, 5})), "----|------\n");
}

TEST(BlueprintTest, MultiCharacterGlyphsKeepBorderLinesAsWideAsContent) {
  Drawing d(withStyle(5));  // "doublelong"
  // The left corner takes 3 columns, so the first segment has 7 + 1 - 3 = 5: one 3-wide glyph and
  // two blanks.
  EXPECT_EQ(d.Line(top({7, 5})), "╔═╡═╡═  ╪═╡═╡═╗\n");
  EXPECT_EQ(d.Line(separator({7, 5})), "╟ ═╡══╡═╪═╡═  ╢\n");
  const std::string row = d.Row(content({7, 5}, {{"apple"}, {"7"}}));
  EXPECT_EQ(row, "╞ apple ╞ 7   ╞\n");
  // Starts at 0 and runs one past kStyleCount, so numbers outside the named styles must give
  // aligned lines too.
  for (int style = 0; style <= kStyleCount + 1; ++style) {
    Drawing s(withStyle(style));
    // The line feed is still in this row, so the comparison relies on its counting no columns.
    const int want = width::Width(s.Row(content({7, 5, 4}, {{"apple"}, {"7"}, {"币"}})));
    for (const Formatting& f : {top({7, 5, 4}), separator({7, 5, 4}), bottom({7, 5, 4})}) {
      std::string line = s.Line(f);
      line.pop_back();
      EXPECT_EQ(width::Width(line), want) << "style " << style << ": " << line;
    }
  }
}

TEST(BlueprintTest, OddGlyphWidthsAreMadeUpWithBlanksOrCut) {
  auto glyphs = std::make_shared<Glyphs>();
  glyphs->column = "|";
  glyphs->center = "++";
  glyphs->corners = {"+", "##", "+", "+", "+", "+", "+", "+", "+"};
  struct Case {
    std::string row;
    std::string want;
  };
  // The combining mark is appended twice over: 3 repeats for a fill of 3 measure 0 columns, 3 more
  // are added for the missing 3 and still measure 0, and then 3 blanks make up the width.
  const Case cases[] = {
      {"ab", "+ab |ab+\n"},    // 3 columns from a 2-wide glyph: one blank makes up the rest
      {"abcd", "+abc|ab+\n"},  // wider than the fill: cut, no ellipsis
      // A 0-wide glyph counts as 1 wide; the fill is then made up with blanks.
      {"\u0301", "+\u0301\u0301\u0301\u0301\u0301\u0301   |\u0301\u0301\u0301\u0301  +\n"},
      {"", "+   |  +\n"},
  };
  for (const Case& c : cases) {
    // The Glyphs object is shared by pointer, so this changes what the next Drawing uses; the one
    // from the previous case is already gone.
    glyphs->row = c.row;
    Rendition r;
    r.Symbols = glyphs;
    Drawing d(r);
    // The 2-wide junction and 2-wide Center both differ from Column: Column is used.
    EXPECT_EQ(d.Line(top({3, 2})), c.want) << c.row;
  }
}

TEST(BlueprintTest, NewBlueprintTakesOnlySetFieldsOfTheFirstRendition) {
  Rendition def = NewBlueprint()->Config();
  EXPECT_EQ(def.Borders, (Border{State::kOn, State::kOn, State::kOn, State::kOn}));
  EXPECT_EQ(def.Symbols->Name(), "light");
  EXPECT_EQ(def.Settings.Separators.BetweenRows, State::kOff);
  EXPECT_EQ(def.Settings.CompactMode, State::kOff);

  Rendition first;
  // kOff counts as set, unlike kUnset, so it replaces a default of kOn.
  first.Borders.Left = State::kOff;
  first.Settings.Lines.ShowTop = State::kOff;
  first.Settings.Separators.BetweenRows = State::kOn;
  Rendition second = withStyle(kStyleAscii);
  // The second Rendition asks for ASCII glyphs, yet the name below stays "light", because
  // arguments after the first are ignored.
  Rendition got = NewBlueprint(first, second)->Config();
  EXPECT_EQ(got.Borders, (Border{State::kOff, State::kOn, State::kOn, State::kOn}));
  EXPECT_EQ(got.Symbols->Name(), "light");
  EXPECT_EQ(got.Settings.Lines.ShowTop, State::kOff);
  EXPECT_EQ(got.Settings.Lines.ShowBottom, State::kOn);
  EXPECT_EQ(got.Settings.Separators.BetweenRows, State::kOn);
}

class FailingWriter : public Writer {
 public:
  Status Write(std::string_view) override {
    // Counts before failing, so refused writes are counted as well.
    ++calls;
    return Error("disk full");
  }
  int calls = 0;
};

TEST(BlueprintTest, WritesEachLineOnceAndIgnoresFailures) {
  auto out = std::make_shared<FailingWriter>();
  auto bp = NewBlueprint();
  ASSERT_TRUE(bp->Start(out).ok());
  bp->Line(top({3}));
  bp->Row(content({3, 4}, {{"a"}, {"b"}}));
  // Two lines make two writes: border, cells and line feed go out in one piece, and the first
  // failure does not keep the second line from being tried.
  EXPECT_EQ(out->calls, 2);
  EXPECT_TRUE(bp->Close().ok());
}

TEST(BlueprintTest, DebugTraceStaysOutOfTheOutput) {
  auto log = std::make_shared<MemoryLogger>();
  Drawing d(withStyle(kStyleAscii));
  d.bp->Logger(log);
  EXPECT_EQ(d.Line(top({3})), "+---+\n");
  EXPECT_EQ(log->Trace(), "");
  // Enabled after it was handed over: the named logger that the Blueprint took from it must follow
  // the switch and write to the same trace.
  log->Enable(true);
  EXPECT_EQ(d.Line(top({3})), "+---+\n");
  EXPECT_NE(log->Trace().find("[blueprint] "), std::string::npos);
}

}  // namespace
}  // namespace quorvane::table::render
