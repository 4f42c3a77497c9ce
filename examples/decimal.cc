// A foreign-exchange board with its rates lined up on the decimal point: alignment "decimal"
// puts the points of a column's numbers in one column, and a number format per column gives
// numbers appended as numbers a fixed precision, thousands separators and a text for what is
// missing. The second table streams: with Stream.Widths fixed, the point keeps the place the
// column's precision gives it.
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace quorvane::table;

struct Quote {
  std::string name;                 // the currency's name as the bank shows it
  std::string code;
  std::string buying;               // the rates as the board sends them: text
  std::string selling;
  std::optional<double> change;     // per cent since yesterday, when known
  long long volume;                 // units traded today
};

const std::vector<Quote> kBoard = {
    {"美元", "USD", "708.37", "711.19", 0.125, 1250000},
    {"日元", "JPY", "4.6088", "4.6458", -1.5, 98000000},
    {"港币", "HKD", "91.1", "91.46", std::nullopt, 2300000},
    {"欧元", "EUR", "771", "776.65", 0.04, 875500},
    {"英镑", "GBP", "—", "904.2", NAN, 0},
    {"瑞士法郎", "CHF", "812.4", "818.1", -0.3, 41000},
};

int main() {
  Config config;
  // Rates align on the point; the change and the volume are numbers formatted by column.
  config.Row.Alignment.PerColumn = {"", "", "decimal", "decimal", "decimal", "right"};
  config.Row.Numbers.PerColumn = {{}, {}, {}, {}, {2, "", "n/a"}, {kShortestPrecision, ",", {}}};
  auto out = std::make_shared<render::OstreamWriter>(std::cout);
  auto board = NewTable(out, WithConfig(config));
  board->Header({"currency", "code", "buying", "selling", "change", "volume"});
  for (const Quote& q : kBoard) {
    if (!board->Append(q.name, q.code, q.buying, q.selling, q.change, q.volume).ok()) return 1;
  }
  if (quorvane::Status s = board->Render(); !s.ok()) {
    std::cerr << s.error().message() << '\n';
    return 1;
  }

  // The same rates streamed: the widths are fixed at Start, so the point's place comes from
  // the column's precision (else from the first number the column shows).
  Config streamed;
  streamed.Stream.Enable = true;
  streamed.Stream.Widths.PerColumn = {{0, 7}, {1, 12}};
  streamed.Row.Alignment.PerColumn = {"", "decimal"};
  streamed.Row.Numbers.PerColumn = {{}, {4, ",", "—"}};
  auto stream = NewTable(out, WithConfig(streamed));
  stream->Header({"code", "middle"});
  quorvane::Status s = stream->Start();
  for (const Quote& q : kBoard) {
    if (!s.ok()) break;
    const double buying = std::atof(q.buying.c_str()), selling = std::atof(q.selling.c_str());
    const double middle = buying > 0 && selling > 0 ? (buying + selling) / 2 : NAN;
    s = stream->Append(q.code, middle);
  }
  if (s.ok()) s = stream->Close();
  if (!s.ok()) {
    std::cerr << s.error().message() << '\n';
    return 1;
  }
  return 0;
}
