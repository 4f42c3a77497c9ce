// Decimal-point alignment: which texts are numbers, the fill that lines up their points, and
// tables drawn with it in batch and streaming mode.
#include "table/internal/decimal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"
#include "table/testing/blueprints.h"
#include "table/width/cell_width.h"

namespace quorvane::table {
namespace {

using internal::DecimalPad;
using internal::DecimalShape;
using Cells = std::vector<std::string>;

TEST(DecimalTest, ShapeOfATextTellsNumbersAndWhereTheirPointIs) {
  struct Case {
    std::string_view text;
    DecimalShape want;
  };
  const Case cases[] = {
      {"708.37", {true, 3, 3}},
      {"4.6088", {true, 1, 5}},
      {"12", {true, 2, 0}},  // the point after the last digit
      {"12.", {true, 2, 1}},
      {".5", {true, 0, 2}},
      {"-0.25", {true, 2, 3}},
      {"+3", {true, 2, 0}},
      {"\u22121.5", {true, 2, 2}},  // a minus sign is one column
      {"1,234,567.5", {true, 9, 2}},
      {"1\u202f234.5", {true, 5, 2}},  // a narrow no-break space groups digits
      {"1 234", {true, 5, 0}},
      {"", {}},
      {"-", {}},
      {".", {}},
      {"abc", {}},
      {"NaN", {}},
      {"+Inf", {}},
      {"1e5", {}},
      {"1.2.3", {}},
      {"12%", {}},
      {",123", {}},   // a separator only between digits
      {"123,", {}},
      {"1,,2", {}},
      {" 12", {}},    // spaces the cell kept are no part of a number
      {"1.5 ", {}},
      {"1.2,5", {}},  // no grouping after the point
      {"١٢", {}},     // other scripts' digits are text
  };
  for (const Case& c : cases) {
    const DecimalShape got = internal::ShapeOf(c.text);
    EXPECT_EQ(got.number, c.want.number) << c.text;
    EXPECT_EQ(got.whole, c.want.whole) << c.text;
    EXPECT_EQ(got.fraction, c.want.fraction) << c.text;
  }
}

TEST(DecimalTest, PadsMakeEveryNumberAsWideWithThePointInOnePlace) {
  const std::vector<std::string_view> texts = {"708.37", "4.6088", "91.1", "12", "n/a", "", "-3"};
  const std::vector<DecimalPad> want = {{0, 2}, {2, 0}, {1, 3}, {1, 5}, {}, {}, {1, 5}};
  EXPECT_EQ(internal::DecimalPads(texts), want);
  std::vector<std::string> padded;
  for (size_t i = 0; i < texts.size(); ++i) padded.push_back(internal::Padded(texts[i], want[i]));
  EXPECT_EQ(padded, (std::vector<std::string>{"708.37  ", "  4.6088", " 91.1   ", " 12     ", "n/a",
                                              "", " -3     "}));
  EXPECT_TRUE(internal::DecimalPads({}).empty());
}

TEST(DecimalTest, StreamKeepsThePointWhereTheFirstNumberOrThePrecisionPutIt) {
  int fraction = -1;
  // The first number fixes a fraction of 3 columns (".25").
  EXPECT_EQ(internal::StreamPad(internal::ShapeOf("1.25"), 10, fraction), (DecimalPad{0, 0}));
  EXPECT_EQ(fraction, 3);
  EXPECT_EQ(internal::StreamPad(internal::ShapeOf("100"), 10, fraction), (DecimalPad{0, 3}));
  EXPECT_EQ(internal::StreamPad(internal::ShapeOf("7.5"), 10, fraction), (DecimalPad{0, 1}));
  EXPECT_EQ(internal::StreamPad(internal::ShapeOf("text"), 10, fraction), (DecimalPad{}));
  // A longer fraction, or a number that would not fit beside the point, aligns right.
  EXPECT_EQ(internal::StreamPad(internal::ShapeOf("7.125"), 10, fraction), (DecimalPad{}));
  EXPECT_EQ(internal::StreamPad(internal::ShapeOf("12345678"), 10, fraction), (DecimalPad{}));
  EXPECT_EQ(fraction, 3);
}

// The display column of a number's point in `line` (after its last digit when it has none),
// -1 when the cell `cell` of the line (cells between "|") holds no number.
int PointColumn(const std::string& line, size_t cell) {
  size_t start = 0;
  for (size_t i = 0; i <= cell; ++i) start = line.find('|', start) + 1;
  const size_t end = line.find('|', start);
  const std::string_view text = std::string_view(line).substr(start, end - start);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return -1;
  const std::string_view trimmed = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  const DecimalShape shape = internal::ShapeOf(trimmed);
  if (!shape.number) return -1;
  return width::CellWidth(std::string_view(line).substr(0, start + first)) + shape.whole;
}

// The display column right of the last character of cell `cell`'s text, -1 for a blank cell.
int TextEnd(const std::string& line, size_t cell) {
  size_t start = 0;
  for (size_t i = 0; i <= cell; ++i) start = line.find('|', start) + 1;
  const size_t end = line.find('|', start);
  const std::string_view text = std::string_view(line).substr(start, end - start);
  const size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return -1;
  return width::CellWidth(std::string_view(line).substr(0, start + last + 1));
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  for (size_t start = 0; start < s.size();) {
    const size_t nl = s.find('\n', start);
    out.push_back(s.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

// A random number as a table might get it: a sign, grouped digits, a fraction or none.
std::string RandomNumber(std::mt19937& rng) {
  std::uniform_int_distribution<int> pick(0, 9);
  std::string s;
  if (pick(rng) < 2) s += '-';
  const int whole = 1 + pick(rng) % 7;
  for (int i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0 && pick(rng) < 3) s += ',';
    s += static_cast<char>('0' + pick(rng));
  }
  if (pick(rng) < 7) {
    s += '.';
    const int fraction = pick(rng) % 6;
    for (int i = 0; i < fraction; ++i) s += static_cast<char>('0' + pick(rng));
  }
  return s;
}

std::string RandomText(std::mt19937& rng) {
  static const char* const kTexts[] = {"n/a", "美元", "日本円 JPY", "—", "", "pending", "1e5", "NaN",
                                       "港币 Hong Kong dollar"};
  return kTexts[std::uniform_int_distribution<size_t>(0, std::size(kTexts) - 1)(rng)];
}

// In every row of a decimal column the numbers' points sit in one display column, and other
// texts end at the column's right edge; beside CJK text and wrapped cells in other columns,
// with the numbers in the middle column or the last, in batch mode.
TEST(DecimalTest, PointsShareOneDisplayColumnInEveryRow) {
  std::mt19937 rng(27);
  for (int round = 0; round < 200; ++round) {
    std::uniform_int_distribution<int> pick(0, 9);
    Config cfg;
    const size_t col = round % 2 == 0 ? 1 : 2;
    cfg.Row.Alignment.PerColumn = {"", "", ""};
    cfg.Row.Alignment.PerColumn[col] = "decimal";
    if (round % 3 == 0) cfg.Footer.Alignment.PerColumn = cfg.Row.Alignment.PerColumn;
    cfg.Row.Formatting.AutoWrap = kWrapNormal;
    cfg.Row.ColMaxWidths.PerColumn = {{0, 8}};  // the CJK column wraps
    auto out = std::make_shared<render::BufferWriter>();
    auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithConfig(cfg));
    t->Header({"名称", "rate", "汇率"});
    const int rows = 1 + pick(rng) * 2;
    for (int r = 0; r < rows; ++r) {
      Cells row = {RandomText(rng) + " 中文", RandomText(rng), RandomText(rng)};
      row[col] = pick(rng) < 8 ? RandomNumber(rng) : RandomText(rng);
      if (pick(rng) < 2) row[col] += "\n" + RandomNumber(rng);  // a cell of two lines
      ASSERT_TRUE(t->Append(row).ok());
    }
    if (round % 3 == 0) t->Footer({"total", RandomNumber(rng), RandomNumber(rng)});
    ASSERT_TRUE(t->Render().ok());
    const std::vector<std::string> lines = Lines(out->str());
    int point = -1, edge = -1;
    for (size_t i = 3; i + 1 < lines.size(); ++i) {  // below the header, above the bottom
      if (lines[i].front() != '|') continue;         // a border line
      // A text ends at the right edge of the column, one space of padding before the border.
      const int end = TextEnd(lines[i], col);
      const int p = PointColumn(lines[i], col);
      if (p >= 0) {
        if (point < 0) point = p;
        ASSERT_EQ(p, point) << "round " << round << "\n" << out->str();
      } else if (end >= 0) {
        if (edge < 0) edge = end;
        ASSERT_EQ(end, edge) << "round " << round << "\n" << out->str();
      }
    }
  }
}

// In a stream the widths are fixed at Start; with the column's precision set, every number
// appended as a number has its point in one place, whatever its size.
TEST(DecimalTest, PointsShareOneDisplayColumnInAStream) {
  std::mt19937 rng(4);
  for (int round = 0; round < 20; ++round) {
    Config cfg;
    cfg.Stream.Enable = true;
    cfg.Stream.Widths.PerColumn = {{0, 10}, {1, 16}};
    cfg.Row.Alignment.PerColumn = {"", "decimal"};
    cfg.Row.Numbers.PerColumn = {{}, {1 + round % 4, round % 2 == 0 ? "," : "", "n/a"}};
    auto out = std::make_shared<render::BufferWriter>();
    auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithConfig(cfg));
    t->Header({"币种", "rate"});
    ASSERT_TRUE(t->Start().ok());
    std::uniform_real_distribution<double> value(-1e5, 1e5);
    for (int r = 0; r < 30; ++r) {
      const double v = r % 7 == 3 ? std::numeric_limits<double>::quiet_NaN()
                                  : value(rng) / std::pow(10.0, r % 6);
      ASSERT_TRUE(t->Append(r % 2 == 0 ? "美元" : "JPY", v).ok());
    }
    ASSERT_TRUE(t->Close().ok());
    const std::vector<std::string> lines = Lines(out->str());
    int point = -1;
    for (size_t i = 3; i + 1 < lines.size(); ++i) {
      const int p = PointColumn(lines[i], 1);
      if (lines[i].find("n/a") != std::string::npos) {
        EXPECT_EQ(TextEnd(lines[i], 1), static_cast<int>(width::CellWidth(lines[i])) - 2);
        continue;
      }
      ASSERT_GE(p, 0) << lines[i];
      if (point < 0) point = p;
      ASSERT_EQ(p, point) << out->str();
    }
  }
}

// Exact tables: header and footer texts align right over the numbers; a column narrowed by
// a fitted or fixed width falls back to right alignment.
TEST(DecimalTest, DrawnTables) {
  struct Case {
    const char* name;
    std::function<void(Config&)> set;
    std::vector<Option> options;
    std::string want;
  };
  const auto decimalRows = [](Config& c) { c.Row.Alignment.PerColumn = {"", "decimal"}; };
  const std::vector<Case> cases = {
      {"aligned on the point", decimalRows, {},
       "+------+-------------+\n"
       "| CCY  |    RATE     |\n"
       "+------+-------------+\n"
       "| 美元 |    708.37   |\n"
       "| 日元 |      4.6088 |\n"
       "| 港币 |     91.1    |\n"
       "| EUR  |    771      |\n"
       "| GBP  |         n/a |\n"
       "| CHF  | -1,024.5    |\n"
       "+------+-------------+\n"},
      {"the header too", [&](Config& c) {
         decimalRows(c);
         c.Header.Alignment.PerColumn = {"", "decimal"};
       }, {},
       "+------+-------------+\n"
       "| CCY  |        RATE |\n"
       "+------+-------------+\n"
       "| 美元 |    708.37   |\n"
       "| 日元 |      4.6088 |\n"
       "| 港币 |     91.1    |\n"
       "| EUR  |    771      |\n"
       "| GBP  |         n/a |\n"
       "| CHF  | -1,024.5    |\n"
       "+------+-------------+\n"},
      {"fitted: right aligned", decimalRows, {WithFitWidth(19)},
       "+------+----------+\n"
       "| CCY  |   RATE   |\n"
       "+------+----------+\n"
       "| 美元 |   708.37 |\n"
       "| 日元 |   4.6088 |\n"
       "| 港币 |     91.1 |\n"
       "| EUR  |      771 |\n"
       "| GBP  |      n/a |\n"
       "| CHF  | -1,024.5 |\n"
       "+------+----------+\n"},
      {"fitted wider than the numbers: still aligned", decimalRows, {WithFitWidth(40)},
       "+------+-------------+\n"
       "| CCY  |    RATE     |\n"
       "+------+-------------+\n"
       "| 美元 |    708.37   |\n"
       "| 日元 |      4.6088 |\n"
       "| 港币 |     91.1    |\n"
       "| EUR  |    771      |\n"
       "| GBP  |         n/a |\n"
       "| CHF  | -1,024.5    |\n"
       "+------+-------------+\n"},
      {"fixed narrower: right aligned", [&](Config& c) {
         decimalRows(c);
         c.Widths.PerColumn = {{1, 11}};
       }, {},
       "+------+-----------+\n"
       "| CCY  |   RATE    |\n"
       "+------+-----------+\n"
       "| 美元 |    708.37 |\n"
       "| 日元 |    4.6088 |\n"
       "| 港币 |      91.1 |\n"
       "| EUR  |       771 |\n"
       "| GBP  |       n/a |\n"
       "| CHF  |  -1,024.5 |\n"
       "+------+-----------+\n"},
  };
  for (const Case& c : cases) {
    Config cfg;
    c.set(cfg);
    auto out = std::make_shared<render::BufferWriter>();
    std::vector<Option> options = {WithRenderer(testing::AsciiBlueprint()), WithConfig(cfg)};
    options.insert(options.end(), c.options.begin(), c.options.end());
    auto t = NewWriter(out);
    for (Option& o : options) t->Options(o);
    t->Header({"ccy", "rate"});
    for (const Cells& row : std::vector<Cells>{{"美元", "708.37"}, {"日元", "4.6088"},
                                               {"港币", "91.1"}, {"EUR", "771"},
                                               {"GBP", "n/a"}, {"CHF", "-1,024.5"}}) {
      ASSERT_TRUE(t->Append(row).ok());
    }
    const Status s = t->Render();
    ASSERT_TRUE(s.ok()) << c.name << ": " << s.error().message();
    EXPECT_EQ(out->str(), c.want) << c.name;
  }
}

}  // namespace
}  // namespace quorvane::table
