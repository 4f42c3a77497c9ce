// Fitting a table into a width, and the width limits, never lose text.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "table/render/blueprint.h"
#include "table/render/symbols.h"
#include "table/table.h"
#include "table/width/width.h"

namespace quorvane::table {
namespace {

using Lines = std::vector<std::string>;

std::shared_ptr<render::Renderer> Style(int style, bool outer = true) {
  render::Rendition r;
  r.Symbols = render::NewSymbols(style);
  if (!outer) {
    r.Borders.Left = State::kOff;
    r.Borders.Right = State::kOff;
  }
  return render::NewBlueprint(r);
}

Lines SplitLines(const std::string& s) {
  Lines out;
  for (size_t start = 0; start < s.size();) {
    const size_t nl = s.find('\n', start);
    out.push_back(s.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

// `s` without white space and without the break marker.
std::string Letters(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 3, "↩") == 0) {
      i += 2;
    } else if (s[i] != ' ') {
      out += s[i];
    }
  }
  return out;
}

struct Drawn {
  Status status;
  std::string text;
};

Drawn Draw(const Lines& header, const std::vector<Lines>& rows, std::vector<Option> options,
           const Lines& footer = {}) {
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewWriter(out);
  t->Options(std::span<const Option>(options));
  t->Header(header);
  for (const Lines& r : rows) (void)t->Append(r);
  if (!footer.empty()) t->Footer(footer);
  Drawn d{t->Render(), ""};
  d.text = out->str();
  return d;
}

// The letters drawn in each of `cols` columns of `text`, top to bottom, read from the content
// lines (those holding the style's column glyph between cells); border lines hold no letters.
std::vector<std::string> ColumnLetters(const std::string& text, int style, bool outer, int cols) {
  const std::string column(render::NewSymbols(style)->Column());
  const std::string rule(render::NewSymbols(style)->Row());
  std::vector<std::string> drawn(static_cast<size_t>(cols));
  for (const std::string& line : SplitLines(text)) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
      const size_t at = line.find(column, start);
      parts.push_back(line.substr(start, at == std::string::npos ? at : at - start));
      if (at == std::string::npos) break;
      start = at + column.size();
    }
    if (outer) {
      if (parts.size() < 2) continue;
      parts = std::vector<std::string>(parts.begin() + 1, parts.end() - 1);
    }
    if (static_cast<int>(parts.size()) != cols) continue;
    // A border line: its parts are runs of the horizontal glyph.
    const bool border = std::all_of(parts.begin(), parts.end(), [&](const std::string& p) {
      std::string rest = Letters(p);
      while (!rule.empty() && rest.rfind(rule, 0) == 0) rest.erase(0, rule.size());
      return rest.empty();
    });
    if (border) continue;
    for (int c = 0; c < cols; ++c) {
      const std::string_view p = parts[static_cast<size_t>(c)];
      EXPECT_NE(Letters(p).rfind("\u0301", 0), 0u) << "a mark torn from its letter: " << line;
      drawn[static_cast<size_t>(c)] += Letters(p);
    }
  }
  return drawn;
}

// Random tables, widths, styles and scripts: no line is wider than asked, and every character
// of every cell is drawn, in order, in its column.
TEST(FitTest, NoTextLostAndNoLineTooWide) {
  const std::vector<std::string> words = {
      "a",        "price",    "12.50",         "São",          "Paulo,",     "BR",
      "wrapping", "because",  "汉字",          "그리고",       "줄바꿈",     "e\u0301te\u0301",
      "naïve",    "東京都",   "x",             "0123456789abcdefghijklmnopqrstuvwxyz",
      "ｆｕｌｌ", "ok",       "ñ\u0303\u0323", "长长长长长长长长长长长长"};
  std::mt19937 rng(18);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto cell = [&] {
    std::string c;
    for (int k = pick(6); k >= 0; --k) c += (c.empty() ? "" : " ") + words[pick(static_cast<int>(words.size()))];
    return c;
  };
  int checked = 0;
  for (int round = 0; round < 300; ++round) {
    const int cols = 1 + pick(5);
    Lines header;
    for (int c = 0; c < cols; ++c) header.push_back(cell());
    std::vector<Lines> rows(static_cast<size_t>(pick(4)));
    for (Lines& r : rows) {
      for (int c = 0; c < cols; ++c) r.push_back(cell());
    }
    int style = 1 + pick(render::kStyleCount);
    const std::string glyph(render::NewSymbols(style)->Column());
    if (glyph.empty() || glyph == " ") style = render::kStyleAscii;
    Config cfg;
    cfg.Header.Formatting.AutoWrap = pick(2) ? kWrapNormal : kWrapBreak;
    cfg.Row.Formatting.AutoWrap = pick(2) ? kWrapNormal : kWrapBreak;
    cfg.Header.Formatting.AutoFormat = State::kOff;
    if (pick(3) == 0) cfg.Widths.Global = 10 + pick(40);
    const bool outer = pick(4) != 0;
    const int asked = 5 + pick(80);
    const Drawn d = Draw(header, rows, {WithRenderer(Style(style, outer)), WithConfig(cfg),
                                        WithFitWidth(asked)});
    if (!d.status.ok()) {
      EXPECT_EQ(d.text, "") << d.status.error().message();
      EXPECT_NE(d.status.error().message().find("WithFitWidth(" + std::to_string(asked) + ")"),
                std::string::npos);
      continue;
    }
    ++checked;
    for (const std::string& line : SplitLines(d.text)) EXPECT_LE(width::Width(line), asked) << line;
    const std::vector<std::string> drawn = ColumnLetters(d.text, style, outer, cols);
    for (int c = 0; c < cols; ++c) {
      std::string want = Letters(header[static_cast<size_t>(c)]);
      for (const Lines& r : rows) want += Letters(r[static_cast<size_t>(c)]);
      EXPECT_EQ(drawn[static_cast<size_t>(c)], want) << "column " << c << " at " << asked << "\n"
                                                     << d.text;
    }
  }
  EXPECT_GT(checked, 150);
}

TEST(FitTest, FitsACsvTableAndShortensOnlyTruncatingHeaders) {
  const Lines header = {"id", "city", "price"};
  const std::vector<Lines> rows = {{"1", "São Paulo, BR", "12.50"}, {"2", "서울 그리고 줄", "7"}};
  const Drawn d = Draw(header, rows, {WithRenderer(Style(render::kStyleAscii)), WithFitWidth(22)});
  ASSERT_TRUE(d.status.ok()) << d.status.error().message();
  // The titles cannot wrap (the header truncates) and there is room for them, so they stay
  // whole; the other cells wrap, a word wider than its column broken between characters.
  EXPECT_EQ(d.text,
            "+----+-------+-------+\n"
            "| ID | CITY  | PRICE |\n"
            "+----+-------+-------+\n"
            "| 1  | São   | 12.50 |\n"
            "|    | Paulo |       |\n"
            "|    | ,     |       |\n"
            "|    | BR    |       |\n"
            "| 2  | 서울  | 7     |\n"
            "|    | 그리  |       |\n"
            "|    | 고    |       |\n"
            "|    | 줄    |       |\n"
            "+----+-------+-------+\n");
  // Narrower than the titles: they are shortened, with the marker, where it fits beside a
  // letter, and wrapped where it does not.
  const Drawn narrow =
      Draw(header, rows, {WithRenderer(Style(render::kStyleAscii)), WithFitWidth(17)});
  ASSERT_TRUE(narrow.status.ok());
  EXPECT_EQ(narrow.text,
            "+---+-----+-----+\n"
            "| I | CI… | PR… |\n"
            "| D |     |     |\n"
            "+---+-----+-----+\n"
            "| 1 | São | 12. |\n"
            "|   | Pau | 50  |\n"
            "|   | lo, |     |\n"
            "|   | BR  |     |\n"
            "| 2 | 서  | 7   |\n"
            "|   | 울  |     |\n"
            "|   | 그  |     |\n"
            "|   | 리  |     |\n"
            "|   | 고  |     |\n"
            "|   | 줄  |     |\n"
            "+---+-----+-----+\n");
}

// The footer is narrowed and wrapped again like the rows: under a width to fit and under a
// fixed width for every column, none of its text is lost.
TEST(FitTest, FooterIsFittedLikeTheRows) {
  const Lines header = {"name", "qty"};
  const std::vector<Lines> rows = {{"apple", "7"}, {"pear", "3"}};
  const Lines footer = {"a very long footer text that does not fit", "10"};
  Config global;
  global.Widths.Global = 12;
  struct Case {
    const char* name;
    std::vector<Option> options;
    int widest;
  };
  const std::vector<Case> cases = {
      {"WithFitWidth", {WithFitWidth(30)}, 30},
      {"Widths.Global", {WithConfig(global)}, 2 * 12 + 3},
  };
  for (const Case& c : cases) {
    std::vector<Option> options = c.options;
    options.push_back(WithRenderer(Style(render::kStyleAscii)));
    const Drawn d = Draw(header, rows, options, footer);
    ASSERT_TRUE(d.status.ok()) << c.name << ": " << d.status.error().message();
    for (const std::string& line : SplitLines(d.text)) {
      EXPECT_LE(width::Width(line), c.widest) << c.name << ": " << line;
    }
    const std::vector<std::string> drawn = ColumnLetters(d.text, render::kStyleAscii, true, 2);
    EXPECT_EQ(drawn[0], "NAMEapplepear" + Letters(footer[0])) << c.name << "\n" << d.text;
    EXPECT_EQ(drawn[1], "QTY7310") << c.name << "\n" << d.text;
  }
}

TEST(FitTest, TooNarrowIsRefusedNamingBothNumbers) {
  const Drawn d = Draw({"a", "b"}, {{"汉", "x"}}, {WithRenderer(Style(render::kStyleAscii)),
                                                  WithFitWidth(8)});
  ASSERT_FALSE(d.status.ok());
  EXPECT_EQ(d.status.error().message(),
            "WithFitWidth(8): the narrowest table this style can draw here is 10 columns wide");
  EXPECT_EQ(d.text, "");
}

TEST(FitTest, WideEnoughLeavesTheTableAsItIs) {
  const Lines header = {"name", "qty"};
  const std::vector<Lines> rows = {{"apple", "7"}};
  const Drawn plain = Draw(header, rows, {});
  const Drawn fitted = Draw(header, rows, {WithFitWidth(80)});
  ASSERT_TRUE(fitted.status.ok());
  EXPECT_EQ(fitted.text, plain.text);
}

// Where the width limits used to cut text, they wrap it now, or shorten it with the marker.
TEST(FitTest, WidthLimitsWrapInsteadOfCutting) {
  struct Case {
    const char* name;
    Config cfg;
    Lines want;
  };
  Config fixed;
  fixed.Widths.PerColumn = {{1, 6}};
  // A fixed column narrower than a word: the word is broken between characters.
  const std::vector<Case> cases = {
      {"fixed column", fixed,
       {"+----+------+", "| A  |  B   |", "+----+------+", "| xx | one  |", "|    | two  |",
        "|    | thre |", "|    | e    |", "+----+------+"}},
  };
  for (const Case& c : cases) {
    const Drawn d =
        Draw({"a", "b"}, {{"xx", "one two three"}}, {WithRenderer(Style(render::kStyleAscii)),
                                                     WithConfig(c.cfg)});
    ASSERT_TRUE(d.status.ok()) << c.name;
    std::string want;
    for (const auto& l : c.want) want += l + "\n";
    EXPECT_EQ(d.text, want) << c.name;
  }
}

// A styled cell over several lines keeps its colour and link to itself: each of its lines is
// closed before the padding and the border, and opened again on the next.
TEST(FitTest, ColoursAndLinksStayInTheirCell) {
  Config cfg;
  cfg.Row.ColMaxWidths.PerColumn = {{0, 8}};
  const std::vector<Lines> rows = {
      {"\x1b[31mone two three\x1b[0m", "x"},
      {"\x1b]8;;http://e.x\x1b\\one two three\x1b]8;;\x1b\\", "y"}};
  const Drawn d = Draw({}, rows, {WithRenderer(Style(render::kStyleAscii)), WithConfig(cfg)});
  ASSERT_TRUE(d.status.ok());
  EXPECT_EQ(d.text,
            "+-------+---+\n"
            "| \x1b[31mone\x1b[0m   | x |\n"
            "| \x1b[31mtwo\x1b[0m   |   |\n"
            "| \x1b[31mthree\x1b[0m |   |\n"
            "| \x1b]8;;http://e.x\x1b\\one\x1b]8;;\x1b\\   | y |\n"
            "| \x1b]8;;http://e.x\x1b\\two\x1b]8;;\x1b\\   |   |\n"
            "| \x1b]8;;http://e.x\x1b\\three\x1b]8;;\x1b\\ |   |\n"
            "+-------+---+\n");
}

}  // namespace
}  // namespace quorvane::table
