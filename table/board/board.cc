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

// Passes writes on and remembers whether there was one, so that a pass the limits ended can be
// told from one that failed part way.
class Watched final : public render::Writer {
 public:
  explicit Watched(std::shared_ptr<render::Writer> out) : out_(std::move(out)) {}
  Status Write(std::string_view data) override {
    wrote_ = true;
    return out_->Write(data);
  }
  bool wrote() const { return wrote_; }

 private:
  std::shared_ptr<render::Writer> out_;
  bool wrote_ = false;
};

// The shown copy of a text of the reply, which is released: a cell can be most of a 16 MiB
// reply, and the board must not hold it twice.
std::string Shown(std::string& text) {
  std::string shown = TerminalSafe(text);
  std::string().swap(text);
  return shown;
}

// Columns 3 to 6 list spot buying, cash buying, spot selling, cash selling: not the record's
// field order. Every text comes from the service, so none reaches the terminal as a control.
std::vector<std::string> RowOf(quote::GetLatestData& record) {
  std::string published = record.PublishDate + " " + record.PublishTime;
  record.PublishDate.clear();
  record.PublishDate.shrink_to_fit();
  record.PublishTime.clear();
  record.PublishTime.shrink_to_fit();
  return {Shown(record.CurrencyCHName), Shown(record.CurrencyENName), Shown(record.ForeignBuy),
          Shown(record.CashBuy),        Shown(record.ForeignSell),    Shown(record.CashSell),
          Shown(published)};
}

}  // namespace

Printed PrintTable(std::vector<quote::GetLatestData> board,
                   const std::shared_ptr<render::Writer>& out,
                   const std::function<Status()>& in_time) {
  auto watched = std::make_shared<Watched>(out);
  std::unique_ptr<Table> table = NewWriter(watched);
  // Prepared now, under the default configuration: centred titles.
  table->Header(std::vector<std::string>{"币种", "缩写", "现汇买入价", "现钞买入价", "现汇卖出价",
                                         "现钞卖出价", "发布时间"});

  render::Rendition rendition;
  rendition.Symbols = render::NewSymbols(kAsciiStyle);
  Config config;
  config.Row.Alignment.Global = std::string(kAlignLeft);
  Limits limits;
  limits.MaxBytes = kMaxTableBytes;
  limits.Check = in_time;
  table->Options(WithRenderer(render::NewBlueprint(rendition)), WithConfig(std::move(config)),
                 WithLimits(std::move(limits)));

  for (quote::GetLatestData& record : board) {
    if (in_time) {
      if (Status s = in_time(); !s.ok()) return {s, OkStatus()};
    }
    (void)table->Append(RowOf(record));  // never fails for a table drawn in one pass
  }
  board.clear();
  board.shrink_to_fit();
  // Whatever the pass managed to write stays. The pass reports the first write that failed (the
  // blueprint renderer starts and closes without fail, and the table is not streamed), and then
  // no footnotes follow; a failure before any write is the limits refusing the table.
  if (Status drawn = table->Render(); !drawn.ok()) {
    if (!watched->wrote()) return {drawn, OkStatus()};
    return {OkStatus(), drawn};
  }
  return {OkStatus(), out->Write(kFootnotes)};
}

}  // namespace quorvane::table::board
