/*
 * Runs boards through PrintTable into in-memory writers and checks both the text that arrives and
 * the way a drawing ends. Complete drawings are compared byte for byte with a literal table
 * followed by the footnotes. The other tests stop the drawing by a write that fails, a table past
 * kMaxTableBytes or a passed deadline. After a failed write the lines already taken remain, while
 * a size or deadline refusal must leave the writer empty. PrintTable takes its board by value and
 * empties that copy, so the tests can pass one board several times.
 */
#include "table/board/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace quorvane::table::board {
namespace {

using quote::GetLatestData;

// A separate copy of the wording in board.cc, so a change to the footnotes there fails these tests
// until it is made here too.
constexpr std::string_view kFootnotes =
    "备注：\n"
    "1. 单位：人民币/100外币。\n"
    "2. 本牌价展示的汇率仅供参考，成交价以各地分行实际交易汇率为准。\n";

// The rates are taken in drawn column order (spot buy, cash buy, spot sell, cash sell), so the
// arguments of a call read like the expected row. All eight are strings, so a swapped pair still
// compiles.
GetLatestData Record(std::string name, std::string en, std::string foreign_buy,
                     std::string cash_buy, std::string foreign_sell, std::string cash_sell,
                     std::string date, std::string time) {
  GetLatestData r;
  r.CurrencyType = "type";  // never shown
  r.CurrencyCHName = std::move(name);
  r.CurrencyENName = std::move(en);
  r.Reference = "reference";  // never shown
  r.ForeignBuy = std::move(foreign_buy);
  r.ForeignSell = std::move(foreign_sell);
  r.CashBuy = std::move(cash_buy);
  r.CashSell = std::move(cash_sell);
  r.PublishDate = std::move(date);
  r.PublishTime = std::move(time);
  return r;
}

std::string Print(const std::vector<GetLatestData>& board) {
  auto out = std::make_shared<render::BufferWriter>();
  EXPECT_TRUE(PrintTable(board, out).ok());
  return out->str();
}

TEST(PrintTableTest, DrawsTheBoardThenTheFootnotes) {
  struct Case {
    std::string_view name;
    std::vector<GetLatestData> board;
    std::string_view table;
  };
  // A column is as wide as its widest cell plus a blank on either side, counted in terminal
  // columns, not bytes. With the date "2025-11-04" and an empty time the joined cell is 11
  // columns, so its border has 13 dashes. In the last case the name shows as 4 columns of Chinese,
  // two U+FFFD and the four characters "]0;x", 10 in all, hence 12 dashes. The literal "\xFF" "9"
  // is split because a hex escape would take the 9 as another digit.
  const Case cases[] = {
      {"two records in the order given, rates in column order",
       {Record("美元", "USD", "709.23", "709.23", "712.21", "712.21", "2025-11-04", "10:30:00"),
        Record("日元", "JPY", "4.6012", "4.6012", "4.6320", "4.6320", "2025-11-04", "10:30:00")},
       "+------+------+------------+------------+------------+------------+---------------------+\n"
       "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 |      发布时间       |\n"
       "+------+------+------------+------------+------------+------------+---------------------+\n"
       "| 美元 | USD  | 709.23     | 709.23     | 712.21     | 712.21     | 2025-11-04 10:30:00 |\n"
       "| 日元 | JPY  | 4.6012     | 4.6012     | 4.6320     | 4.6320     | 2025-11-04 10:30:00 |\n"
       "+------+------+------------+------------+------------+------------+---------------------+"
       "\n"},
      {"empty board: header alone",
       {},
       "+------+------+------------+------------+------------+------------+----------+\n"
       "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 | 发布时间 |\n"
       "+------+------+------------+------------+------------+------------+----------+\n"},
      {"distinct rates land in spot buy, cash buy, spot sell, cash sell",
       {Record("港币", "HKD", "1", "2", "3", "4", "d", "t")},
       "+------+------+------------+------------+------------+------------+----------+\n"
       "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 | 发布时间 |\n"
       "+------+------+------------+------------+------------+------------+----------+\n"
       "| 港币 | HKD  | 1          | 2          | 3          | 4          | d t      |\n"
       "+------+------+------------+------------+------------+------------+----------+\n"},
      {"leading blank kept and counted; empty date and time leave one blank",
       {Record("美元", "USD", " 1.5", "2", "3", "4", "", "")},
       "+------+------+------------+------------+------------+------------+----------+\n"
       "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 | 发布时间 |\n"
       "+------+------+------------+------------+------------+------------+----------+\n"
       "| 美元 | USD  |  1.5       | 2          | 3          | 4          |          |\n"
       "+------+------+------------+------------+------------+------------+----------+\n"},
      {"empty time: the trailing blank is drawn and widens the column",
       {Record("欧元", "EUR", "8", "8", "8", "8", "2025-11-04", "")},
       "+------+------+------------+------------+------------+------------+-------------+\n"
       "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 |  发布时间   |\n"
       "+------+------+------------+------------+------------+------------+-------------+\n"
       "| 欧元 | EUR  | 8          | 8          | 8          | 8          | 2025-11-04  |\n"
       "+------+------+------------+------------+------------+------------+-------------+\n"},
      {"a line feed in a rate makes the row two lines high",
       {Record("英镑", "GBP", "932.1\n7", "2", "3", "4", "d", "t")},
       "+------+------+------------+------------+------------+------------+----------+\n"
       "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 | 发布时间 |\n"
       "+------+------+------------+------------+------------+------------+----------+\n"
       "| 英镑 | GBP  | 932.1      | 2          | 3          | 4          | d t      |\n"
       "|      |      | 7          |            |            |            |          |\n"
       "+------+------+------------+------------+------------+------------+----------+\n"},
      {"controls from the service show as U+FFFD, line feeds still split",
       {Record("美元\x1b]0;x\a", "U\xC2\x9BS", "1\r2", "\x1b[2J",
               "\xFF"
               "9",
               "4\n5", "2025\x7f", "\x1b")},
       "+------------+------+------------+------------+------------+------------+----------+\n"
       "|    币种    | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 | 发布时间 |\n"
       "+------------+------+------------+------------+------------+------------+----------+\n"
       "| 美元�]0;x� | U�S  | 1�2        | �[2J       | �9         | 4          | 2025� �  |\n"
       "|            |      |            |            |            | 5          |          |\n"
       "+------------+------+------------+------------+------------+------------+----------+\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Print(c.board), std::string(c.table) + std::string(kFootnotes)) << c.name;
  }
}

// Takes `limit` writes, then refuses every one as a full disk would.
class FillingWriter : public render::Writer {
 public:
  explicit FillingWriter(int limit) : limit_(limit) {}
  Status Write(std::string_view data) override {
    // Counted before the refusal, so `calls` includes refused writes while `written` holds
    // accepted data alone.
    ++calls;
    if (calls > limit_) return Error(ErrorKind::kWrite, "No space left on device");
    written.append(data);
    return OkStatus();
  }
  int calls = 0;
  std::string written;

 private:
  int limit_;
};

TEST(PrintTableTest, StopsAtTheFirstFailedWrite) {
  const std::vector<GetLatestData> board(
      1000, Record("美元", "USD", "1", "2", "3", "4", "2025-11-04", "10:30:00"));
  // The table is 1004 lines, one write for each: top border, header, separator, 1000 rows and
  // bottom border. The limits therefore fail the first border, the separator, a row in the middle
  // and the footnotes.
  for (int limit : {0, 2, 500, 1004}) {  // 1004: the table fits, the footnotes do not
    SCOPED_TRACE(limit);
    auto out = std::make_shared<FillingWriter>(limit);
    const Status printed = PrintTable(board, out);
    // Fatal, because the next lines read an error that an OK status does not have.
    ASSERT_FALSE(printed.ok());
    EXPECT_EQ(printed.error().kind(), ErrorKind::kWrite);
    EXPECT_EQ(printed.error().message(), "No space left on device");
    EXPECT_EQ(out->calls, limit + 1) << "nothing is tried after the refused write";
    // Counting line feeds shows that each accepted write was one whole line.
    EXPECT_EQ(std::count(out->written.begin(), out->written.end(), '\n'), limit);
  }
  // One more write than the table has lines is enough, since the footnotes go out in a single
  // write.
  auto out = std::make_shared<FillingWriter>(1005);
  EXPECT_TRUE(PrintTable(board, out).ok());
}

// 1000 records, the first with a cash selling rate `width` columns wide: every line is padded
// to it.
std::vector<GetLatestData> WideBoard(size_t width) {
  // Date and time are empty, so the last cell is one blank and the header text sets that column's
  // width. Apart from the wide cell, a line then takes 68 columns of cells, padding and
  // separators, and a line feed.
  std::vector<GetLatestData> board(1000, Record("美元", "USD", "1", "2", "3", "4", "", ""));
  board[0].CashSell = std::string(width, 'x');
  return board;
}

// Just under the size limit the table is drawn, then the footnotes (a few hundred bytes).
TEST(PrintTableTest, DrawsATableJustUnderItsSizeLimit) {
  auto out = std::make_shared<render::BufferWriter>();
  // A line is 16,600 + 68 columns and a line feed, 16,669 bytes, and 1004 of them make 16,735,676.
  // The Chinese text adds about 2 KB, which still leaves the table below 16,777,216.
  ASSERT_TRUE(PrintTable(WideBoard(16'600), out).ok());
  EXPECT_GT(out->str().size(), size_t{16'700'000});
  EXPECT_LE(out->str().size(), kMaxTableBytes + 512);
}

// A table past the size limit is refused whole, whether its lines are wide or many, or its
// bytes many.

TEST(PrintTableTest, RefusesATablePastItsSizeLimit) {
  const struct {
    std::string_view name;
    std::vector<GetLatestData> board;
  } cases[] = {
      {"a wide cell padding every line", WideBoard(20'000)},
      {"a cell of line feeds", {Record("美元", "USD", std::string(1 << 20, '\n'), "", "", "", "", "")}},
      // 5.7 M columns, but each byte that is no UTF-8 is shown as 3.
      {"a cell of bytes that are no UTF-8", {Record("美元", "USD", std::string(5'700'000, '\xFF'), "", "", "", "", "")}},
      // Its lines at their widths fit; with the borders and separators drawn, they do not.
      {"a table just past the limit once drawn", WideBoard(16'650)},
  };
  // The cases reach the limit by different routes. The text of the wide boards and the 1 MiB of
  // line feeds is itself well under it, so the limits given to the table must refuse them; the
  // line feeds would make over a million lines of 79 bytes. The invalid bytes become 17.1 million
  // bytes of shown text, which is past the limit before any layout. At width 16,650 the lines come
  // to 16,719 × 1004 = 16,785,876 bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto out = std::make_shared<render::BufferWriter>();
    const Status printed = PrintTable(c.board, out);
    ASSERT_FALSE(printed.ok());
    EXPECT_EQ(printed.error().kind(), ErrorKind::kResourceExhausted);
    const std::string& text = printed.error().message();
    // The number between the two checked ends is left open, because it depends on how far the
    // count had got when the table was refused.
    EXPECT_TRUE(text.starts_with("table of at least ")) << text;
    EXPECT_TRUE(text.ends_with(" bytes, past the limit of 16777216 bytes")) << text;
    EXPECT_EQ(out->str(), "");
  }
}

// Once the deadline has passed the table is refused with its error: a small board by the checks
// between the steps of preparing it, a long text while it is made safe.
TEST(PrintTableTest, RefusesOnceTheDeadlineHasPassed) {
  // Started two seconds ago with one second allowed, so it has already passed and the test need
  // not wait.
  const Deadline passed(Deadline::Clock::now() - std::chrono::seconds(2), std::chrono::seconds(1),
                        "drawing");
  const struct {
    std::string_view name;
    std::vector<GetLatestData> board;
  } cases[] = {
      {"three small records", std::vector<GetLatestData>(3, Record("美元", "USD", "1", "2", "3", "4", "", ""))},
      {"a long text", {Record("美元", "USD", std::string(4 << 20, '\x01'), "", "", "", "", "")}},
  };
  // The long text becomes 12 MiB when each control is shown as a three-byte U+FFFD. That is under
  // the limit on shown texts, so the deadline has to be what stops it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto out = std::make_shared<render::BufferWriter>();
    const Status printed = PrintTable(c.board, out, &passed);
    ASSERT_FALSE(printed.ok());
    EXPECT_EQ(printed.error().kind(), ErrorKind::kDeadlineExceeded);
    EXPECT_TRUE(printed.error().message().starts_with("timed out: drawing ran "));
    EXPECT_EQ(out->str(), "");
  }
  // With time left, the same board is drawn.
  const Deadline ahead = Deadline::After(std::chrono::hours(1), "drawing");
  // A new writer, and a deadline that is set but far off: being given one must not by itself
  // refuse the board.
  auto out = std::make_shared<render::BufferWriter>();
  EXPECT_TRUE(PrintTable(cases[0].board, out, &ahead).ok());
}

}  // namespace
}  // namespace quorvane::table::board
