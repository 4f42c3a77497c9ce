#include "table/board/board.h"

#include <algorithm>
#include <cstdint>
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

// The shown texts of one board, counted against the table's size limit as they are made: every
// byte of a shown text is drawn at least once, so once they pass the limit the table would too,
// and it is refused before more is copied.
class ShownTexts {
 public:
  explicit ShownTexts(const Deadline* deadline) : pace_(deadline) {}

  // The shown copy of `text`, which is released: a cell can be most of a 16 MiB reply, and the
  // board must not hold it twice. Empty once the texts are past the limit or late.
  std::string Take(std::string& text) {
    std::string shown;
    if (stopped()) return shown;
    const auto room = static_cast<size_t>(kMaxTableBytes - held_);  // held_ never passes it
    shown.reserve(std::min(text.size(), room + 1));
    if (!AppendTerminalSafe(text, shown, room, &pace_)) {
      if (pace_.late()) {
        refused_ = pace_.deadline()->Late();
      } else {
        refused_ = TableTooLarge(held_ + shown.size());
      }
      std::string().swap(shown);
    }
    held_ += shown.size();
    std::string().swap(text);
    return shown;
  }

  bool stopped() const { return !refused_.ok(); }
  const Status& refused() const { return refused_; }

 private:
  Pace pace_;
  uint64_t held_ = 0;
  Status refused_;
};

// Columns 3 to 6 list spot buying, cash buying, spot selling, cash selling: not the record's
// field order. Every text comes from the service, so none reaches the terminal as a control.
std::vector<std::string> RowOf(quote::GetLatestData& record, ShownTexts& texts) {
  // The last column joins two texts: the date grows in place rather than being copied.
  std::string& published = record.PublishDate;
  if (published.size() + 1 + record.PublishTime.size() <= kMaxTableBytes) {
    published.append(" ").append(record.PublishTime);
  } else {
    published.append(" ");  // past the limit alone: refused as it is made safe
  }
  std::string().swap(record.PublishTime);
  std::vector<std::string> row;
  row.reserve(7);
  for (std::string* text : {&record.CurrencyCHName, &record.CurrencyENName, &record.ForeignBuy,
                            &record.CashBuy, &record.ForeignSell, &record.CashSell, &published}) {
    row.push_back(texts.Take(*text));
  }
  return row;
}

}  // namespace

Error TableTooLarge(uint64_t at_least) {
  return Error(ErrorKind::kResourceExhausted, "table of at least " + std::to_string(at_least) +
                                                  " bytes, past the limit of " +
                                                  std::to_string(kMaxTableBytes) + " bytes");
}

quote::DecodeBounds ReplyBounds(const Deadline* deadline) {
  quote::DecodeBounds bounds;
  bounds.deadline = deadline;
  bounds.shown = {&quote::GetLatestData::CurrencyCHName, &quote::GetLatestData::CurrencyENName,
                  &quote::GetLatestData::ForeignBuy,     &quote::GetLatestData::CashBuy,
                  &quote::GetLatestData::ForeignSell,    &quote::GetLatestData::CashSell,
                  &quote::GetLatestData::PublishDate,    &quote::GetLatestData::PublishTime};
  bounds.shown_bytes = kMaxTableBytes;
  bounds.too_large = TableTooLarge;
  return bounds;
}

Status PrintTable(std::vector<quote::GetLatestData> board,
                  const std::shared_ptr<render::Writer>& out,
                  const Deadline* deadline) {
  std::unique_ptr<Table> table = NewWriter(out);
  // Prepared now, under the default configuration: centred titles.
  table->Header(std::vector<std::string>{"币种", "缩写", "现汇买入价", "现钞买入价", "现汇卖出价",
                                         "现钞卖出价", "发布时间"});

  render::Rendition rendition;
  rendition.Symbols = render::NewSymbols(kAsciiStyle);
  Config config;
  config.Row.Alignment.Global = std::string(kAlignLeft);
  Limits limits;
  limits.MaxBytes = kMaxTableBytes;
  if (deadline != nullptr && deadline->set()) limits.Check = [deadline] { return deadline->Check(); };
  table->Options(WithRenderer(render::NewBlueprint(rendition)), WithConfig(std::move(config)),
                 WithLimits(std::move(limits)));

  ShownTexts texts(deadline);
  for (quote::GetLatestData& record : board) {
    std::vector<std::string> row = RowOf(record, texts);
    if (texts.stopped()) return texts.refused();
    table->Append(std::move(row));  // a row memory could not hold fails the Render below
  }
  board.clear();
  board.shrink_to_fit();
  // The limits refuse the table before anything is written; after that only a write (or
  // memory) can fail, and whatever the pass managed to write stays, without footnotes.
  if (Status drawn = table->Render(); !drawn.ok()) return drawn;
  return out->Write(kFootnotes);
}

}  // namespace quorvane::table::board
