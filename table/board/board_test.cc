#include "table/board/board.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane::table::board {
namespace {

using quote::GetLatestData;

constexpr std::string_view kFootnotes =
    "备注：\n"
    "1. 单位：人民币/100外币。\n"
    "2. 本牌价展示的汇率仅供参考，成交价以各地分行实际交易汇率为准。\n";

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
  PrintTable(board, out);
  return out->str();
}

TEST(PrintTableTest, DrawsTheBoardThenTheFootnotes) {
  struct Case {
    std::string_view name;
    std::vector<GetLatestData> board;
    std::string_view table;
  };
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Print(c.board), std::string(c.table) + std::string(kFootnotes)) << c.name;
  }
}

}  // namespace
}  // namespace quorvane::table::board
