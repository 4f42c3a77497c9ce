// A caption above or below a table: WithCaption takes the text, one of six spots (above or
// below; left, center or right), an alignment for its lines and an optional width. The text
// wraps to the table's drawn width and never makes the table wider.
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <iostream>
#include <memory>

int main() {
  using namespace quorvane::table;

  auto out = std::make_shared<render::OstreamWriter>(std::cout);
  for (CaptionSpot spot : {kCaptionTopLeft, kCaptionBottomCenter, kCaptionBottomRight}) {
    Caption caption{"Table 1: exchange rates of 16 December, per 100 units of foreign currency",
                    spot, "", spot == kCaptionBottomRight ? 20 : 0};
    auto table = NewTable(out, WithCaption(caption));
    table->Header({"currency", "code", "buy", "sell"});
    table->Append({"美元", "USD", "710.86", "713.85"});
    table->Append({"欧元", "EUR", "776.40", "782.02"});
    if (quorvane::Status s = table->Render(); !s.ok()) {
      std::cerr << "table: " << s.error().message() << '\n';
      return 1;
    }
    std::cout << '\n';
  }
  return 0;
}
