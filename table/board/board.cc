#include "table/board/board.h"

#include <string>
#include <utility>
#include <vector>

#include "base/terminal_safe.h"
#include "table/config.h"
#include "table/render/blueprint.h"
#include "table/render/renderer.h"
#include "table/render/symbols.h"
#include "table/table.h"

namespace quorvane::table::board {
namespace {

constexpr int kAsciiStyle = 1;

constexpr std::string_view kFootnotes =
    "备注：\n"
    "1. 单位：人民币/100外币。\n"
    "2. 本牌价展示的汇率仅供参考，成交价以各地分行实际交易汇率为准。\n";

// Columns 3 to 6 list spot buying, cash buying, spot selling, cash selling: not the record's
// field order. Every text comes from the service, so none reaches the terminal as a control.
std::vector<std::string> RowOf(const quote::GetLatestData& record) {
  return {TerminalSafe(record.CurrencyCHName),
          TerminalSafe(record.CurrencyENName),
          TerminalSafe(record.ForeignBuy),
          TerminalSafe(record.CashBuy),
          TerminalSafe(record.ForeignSell),
          TerminalSafe(record.CashSell),
          TerminalSafe(record.PublishDate + " " + record.PublishTime)};
}

}  // namespace

Status PrintTable(std::span<const quote::GetLatestData> board,
                  const std::shared_ptr<render::Writer>& out) {
  std::unique_ptr<Table> table = NewWriter(out);
  // Prepared now, under the default configuration: centred titles.
  table->Header(std::vector<std::string>{"币种", "缩写", "现汇买入价", "现钞买入价", "现汇卖出价",
                                         "现钞卖出价", "发布时间"});

  render::Rendition rendition;
  rendition.Symbols = render::NewSymbols(kAsciiStyle);
  Config config;
  config.Row.Alignment.Global = std::string(kAlignLeft);
  table->Options(WithRenderer(render::NewBlueprint(rendition)), WithConfig(std::move(config)));

  for (const quote::GetLatestData& record : board) {
    (void)table->Append(RowOf(record));  // never fails for a table drawn in one pass
  }
  // Whatever the pass managed to write stays. The pass reports the first write that failed (the
  // blueprint renderer starts and closes without fail, and the table is not streamed), and then
  // no footnotes follow.
  if (Status drawn = table->Render(); !drawn.ok()) return drawn;
  return out->Write(kFootnotes);
}

}  // namespace quorvane::table::board
