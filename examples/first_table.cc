// A first table: titles, three rows with Chinese text, drawn to standard output.
//
// Widths are counted in terminal columns, not bytes or characters: each Chinese character takes
// two, so the frame stays straight around mixed text.
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <iostream>
#include <memory>

int main() {
  using namespace quorvane::table;

  auto table = NewWriter(std::make_shared<render::OstreamWriter>(std::cout));
  // Titles are upper-cased and split at word boundaries by default: "lastUpdate" -> "LAST UPDATE".
  table->Header({"币种", "code", "rate", "lastUpdate"});
  table->Append({"美元", "USD", "718.45", "2026-12-15 10:30"});
  table->Append({"哈萨克斯坦坚戈", "KZT", "1.3583", "2026-12-15 10:30"});
  // Any values convert: numbers, booleans, optionals, types with String() or operator<<.
  table->Append("日元", "JPY", 4.6731, "n/a");

  if (quorvane::Status s = table->Render(); !s.ok()) {
    std::cerr << "table: " << s.error().message() << '\n';
    return 1;
  }
  return 0;
}
